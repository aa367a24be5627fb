/*
 * Checks the grid's row colours on their own, then the grid joined through a data source to a
 * dataset of 5000 generated rows. The grid's model reads the dataset's records and the two move
 * each other's current position. A counter in the calculated-field handler shows how many rows
 * were really computed.
 */
#include "platform/components/data_grid.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

TEST(VarsilGridTest, EstablecerColoresSetsSwitchesAndRestores) {
    zx::TVarsilDBgrid grid;
    grid.setColorFilaA(zx::clWhite);
    grid.setColorFilaB(zx::clWhite);
    grid.setColorFoco(zx::clBlue);
    // The steps share one grid, so each row expects the colours left by the rows before it. 'F',
    // 'A' and 'B' each change one colour; 'G' with off set only switches the colours off and keeps
    // them, and 'G' with off clear brings back the three defaults.
    const struct {
        bool off;
        char which;
        zx::Value color;
        zx::TColor a, b, focus;
        bool active;
    } steps[] = {
        {false, 'F', zx::Value(0x0000FF), zx::clWhite, zx::clWhite, 0x0000FF, true},
        {false, 'A', zx::Value(0x00FFFF), 0x00FFFF, zx::clWhite, 0x0000FF, true},
        {false, 'B', zx::Value(0x00F0F0), 0x00FFFF, 0x00F0F0, 0x0000FF, true},
        {true, 'G', zx::Value::null(), 0x00FFFF, 0x00F0F0, 0x0000FF, false},
        {false, 'G', zx::Value::null(), zx::TVarsilDBgrid::kDefaultFilaA,
         zx::TVarsilDBgrid::kDefaultFilaB, zx::TVarsilDBgrid::kDefaultFoco, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(1, s.which) + (s.off ? " off" : " on"));
        grid.EstablecerColores(s.off, QChar::fromLatin1(s.which), s.color);
        EXPECT_EQ(grid.colorFilaA(), s.a);
        EXPECT_EQ(grid.colorFilaB(), s.b);
        EXPECT_EQ(grid.colorFoco(), s.focus);
        EXPECT_EQ(grid.coloresActivos(), s.active);
    }
}

// Rows arrive on open, as a provider dataset's do.
class FetchedRows : public zx::Dataset {
  public:
    int rows = 5000;

  protected:
    void openData() override {
        std::vector<zx::Record> records;
        for (int i = 0; i < rows; ++i) {
            // The second value is the place of the calculated name field, which the handler fills
            // later.
            records.push_back({zx::Value(i), zx::Value::null()});
        }
        setRows(std::move(records));
    }
};

class GridOverDataset : public ::testing::Test {
  protected:
    void SetUp() override {
        records.addField({.name = QStringLiteral("code"), .type = zx::FieldType::Integer});
        records.addField({.name = QStringLiteral("name"),
                          .type = zx::FieldType::String,
                          .size = 40,
                          .kind = zx::FieldKind::Calculated});
        // Each run is counted, and the text comes from the code of the same record: code 3 gives
        // "N3".
        records.onCalcFields = [this](zx::Dataset& d) {
            ++calculations;
            d.fieldByName(QStringLiteral("name"))
                .setAsString(
                    QStringLiteral("N%1").arg(d.fieldByName(QStringLiteral("code")).asInteger()));
        };
        records.open();
        source.setDataSet(&records);
        grid.setDataSource(&source);
        grid.resize(400, 200);
    }

    // The order of these members matters: they are destroyed in reverse, so the grid and the
    // source go before the dataset they point to.
    FetchedRows records;
    zx::TDataSource source;
    zx::TVarsilDBgrid grid;
    int calculations = 0;
};

TEST_F(GridOverDataset, PaintsOnlyTheRowsItShowsAndComputesNoOthers) {
    // Drops what opening and connecting in SetUp may have counted, so the limits below apply to
    // painting.
    calculations = 0;
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), 5000);
    EXPECT_GT(calculations, 0);
    // The limit is loose on purpose of font and style: a grid 200 pixels high shows few rows,
    // while computing the whole dataset would need at least 5000 runs.
    EXPECT_LT(calculations, 200) << "calculated fields of rows nobody sees were computed";
    EXPECT_EQ(grid.model()->index(3, 1).data().toString(), QStringLiteral("N3"));
}

TEST_F(GridOverDataset, GridAndDatasetShareTheCurrentRecord) {
    grid.show();
    QApplication::processEvents();
    grid.setCurrentIndex(grid.model()->index(7, 0));
    // Record numbers start at 1 and grid rows at 0, so row 7 is record 8, and record 3 below is
    // row 2.
    EXPECT_EQ(records.recNo(), 8);
    records.setRecNo(3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

TEST_F(GridOverDataset, RowColoursAlternateAndTheCurrentRowTakesTheFocusColour) {
    grid.setColorFilaA(0x0000FF);
    grid.setColorFilaB(0x00FF00);
    grid.setColorFoco(0xFF0000);
    // Record 1 is row 0, which would take colour A but shows the focus colour instead. Row 1 then
    // takes B and row 2 takes A.
    records.setRecNo(1);
    auto colour = [&](int row) {
        return grid.model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(0), QColor(0, 0, 255));  // the current row
    EXPECT_EQ(colour(1), QColor(0, 255, 0));
    EXPECT_EQ(colour(2), QColor(255, 0, 0));
    grid.EstablecerColores(true, QLatin1Char('G'), zx::Value::null());
    // With the colours off the model gives no background at all, which leaves the choice to the
    // view.
    EXPECT_FALSE(grid.model()->index(1, 0).data(Qt::BackgroundRole).isValid());
}

TEST_F(GridOverDataset, ColumnsFollowTheFieldNamesGiven) {
    grid.setColumns({QStringLiteral("name"), QStringLiteral("code")});
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("name"));
    grid.addColumn(QStringLiteral("missing"));
    EXPECT_EQ(grid.model()->columnCount(), 3);
    // A name that matches no field still adds a column; its cells hold an invalid value and
    // nothing is thrown.
    EXPECT_FALSE(grid.model()->index(0, 2).data().isValid());
}

}  // namespace
