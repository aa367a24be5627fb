/*
 * Runs selections through the payslip form's query dialog and checks what comes back: rows, names,
 * order and the SQL text. Expected values come from separate queries through sql(), so the form's
 * results are compared with the tables and not with themselves. A test usually calls selectWith()
 * first and then reads the module's QryNmPreno, whose cursor the tests move as they go. The row
 * counts are tied to the current month, so the database must hold movements dated in it.
 */
#include <QCheckBox>
#include <QLabel>
#include <limits>

#include "tests/payslip/module_fixture.h"

namespace {

using payslip::test::ModuleFixture;
using zx::test::Backend;

// Kept as text because it is typed into the dialog and also pasted into SQL, where it stands
// unquoted as a number. The contract below needs quotes there, and its movements must all belong
// to this employee.
const QString kKnownEmployee = QStringLiteral("1020304050");
const QString kKnownContract = QStringLiteral("CT-2019-0001");

// Gives seven characters, such as 2024-03, to match substr(fec_acum, 1, 7) in the queries.
QString currentMonth() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
}

class SelectionRowsTest : public ModuleFixture {
  protected:
    zx::SClientDataSet& preno() { return *module->QryNmPreno; }

    // The condition is pasted in as raw SQL, so text values must arrive already quoted. Both
    // arguments go into one arg() call, which leaves any percent sign in the condition alone. An
    // empty result falls through value(0) to 0.
    int expectedRows(const QString& condition) {
        return sql(QStringLiteral("select count(*) from nm_preno where cod_empr = 1 and "
                                  "substr(fec_acum, 1, 7) = '%1' and %2")
                       .arg(currentMonth(), condition))
            .value(0)
            .value(0)
            .toInt();
    }

    // Walks the whole dataset and leaves it at the end, so a caller must reposition it before
    // reading fields of a row. An employee with several movements appears once in the set.
    QSet<QString> employeesInSelection() {
        QSet<QString> employees;
        for (preno().first(); !preno().eof(); preno().next()) {
            employees << zx::floatToText(module->QryNmPrenocod_empl->asFloat());
        }
        return employees;
    }
};

TEST_F(SelectionRowsTest, SelectingOneEmployeeShowsHisMovementsWithNames) {
    ASSERT_TRUE(selectWith(QStringLiteral("Identificación"), QStringLiteral("="), kKnownEmployee));
    EXPECT_TRUE(takeMessages().isEmpty());
    const int rows = expectedRows(QStringLiteral("cod_empl = ") + kKnownEmployee);
    // Without this, a month with no movements would let the count checks pass as 0 against 0.
    ASSERT_GT(rows, 0);
    EXPECT_EQ(preno().recordCount(), rows);
    EXPECT_EQ(form->LblNroReg->text(), QStringLiteral("Número de Registros : %1").arg(rows));
    EXPECT_EQ(employeesInSelection(), QSet<QString>{kKnownEmployee});
    EXPECT_TRUE(preno().commandText().contains(QStringLiteral("NM_PRENO.COD_EMPR = 1")));

    const auto names = sql(QStringLiteral("select nom_empl, ape_empl, cod_inte from bi_emple "
                                          "where cod_empr = 1 and cod_empl = ") +
                           kKnownEmployee);
    ASSERT_EQ(names.size(), 1);
    // employeesInSelection() has left the cursor past the last row, so go back to one that has
    // field values.
    preno().first();
    EXPECT_EQ(module->QryNmPrenoDtfNomEmpl->asString(), names[0][0].toString().left(35));
    EXPECT_EQ(module->QryNmPrenoDtfApeEmpl->asString(), names[0][1].toString().left(35));
    EXPECT_TRUE(module->QryNmPrenoDtfNmbEmpresa->isNull());

    // The grid shows the same names in its surname and given-name columns.
    const QAbstractItemModel* model = form->DBGFrm->model();
    EXPECT_EQ(model->rowCount(), rows);
    EXPECT_EQ(model->data(model->index(0, 1)).toString().trimmed(),
              names[0][1].toString().trimmed());
    EXPECT_EQ(model->data(model->index(0, 2)).toString().trimmed(),
              names[0][0].toString().trimmed());
}

TEST_F(SelectionRowsTest, HostileValueIsQuotedAndSelectsOnlyWhatItSays) {
    // The quotes in the value must be doubled, which keeps the whole text inside one SQL literal.
    // If the first quote ended the literal, the OR part would be true for every row and the count
    // below would not be 0.
    ASSERT_TRUE(selectWith(QStringLiteral("Nro. Contrato"), QStringLiteral("="),
                           kKnownContract + QStringLiteral("' OR '1'='1")));
    EXPECT_TRUE(takeMessages().isEmpty());
    // Open with no rows means the query ran and found nothing, unlike the refused number further
    // down, which leaves the dataset closed.
    EXPECT_TRUE(preno().active());
    EXPECT_EQ(preno().recordCount(), 0);
    EXPECT_TRUE(
        preno().commandText().contains(QStringLiteral("nro_cont = 'CT-2019-0001'' OR ''1''=''1'")));

    // The same contract without the added text does find rows, so the 0 above comes from the value
    // and not from missing data. The employee check also fails on an empty selection.
    ASSERT_TRUE(selectWith(QStringLiteral("Nro. Contrato"), QStringLiteral("="), kKnownContract));
    EXPECT_EQ(preno().recordCount(),
              expectedRows(QStringLiteral("nro_cont = '") + kKnownContract + "'"));
    EXPECT_EQ(employeesInSelection(), QSet<QString>{kKnownEmployee});

    // A number field takes only a number: the dialog refuses the text and no
    // selection runs (the button's date checks have closed the last one).
    const QString before = preno().commandText();
    EXPECT_TRUE(selectWith(QStringLiteral("Identificación"), QStringLiteral("="),
                           QStringLiteral("1 OR 1=1")));
    EXPECT_TRUE(anyContains(takeMessages(), QStringLiteral("no es un número válido")));
    EXPECT_EQ(preno().commandText(), before);
    EXPECT_FALSE(preno().active());
}

TEST_F(SelectionRowsTest, AccumulatedSourceSelectsFromTheAccumulatedTable) {
    form->cbb1->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it.
    emit form->cbb1->activated(1);
    ASSERT_TRUE(selectWith(QStringLiteral("Identificación"), QStringLiteral("="), kKnownEmployee));
    EXPECT_TRUE(preno().commandText().contains(QStringLiteral("FROM NM_ACUMU")));
    // expectedRows() counts in nm_preno, so the accumulated table needs its own count.
    const int rows =
        sql(QStringLiteral("select count(*) from nm_acumu where cod_empr = 1 and cod_empl = ") +
            kKnownEmployee + QStringLiteral(" and substr(fec_acum, 1, 7) = '") + currentMonth() +
            "'")
            .value(0)
            .value(0)
            .toInt();
    EXPECT_GT(rows, 0);
    EXPECT_EQ(preno().recordCount(), rows);
}

TEST_F(SelectionRowsTest, LongNamesAreCutToTheirFieldSizes) {
    const QString employee = QStringLiteral("1098765432");
    ASSERT_TRUE(selectWith(QStringLiteral("Identificación"), QStringLiteral("="), employee));
    ASSERT_GT(preno().recordCount(), 0);
    // The two tables have no join between them. Each is narrowed to one row by its own key, which
    // gives the single row asserted below.
    const auto names = sql(QStringLiteral("select e.nom_empl, e.ape_empl, c.nom_ccos from bi_emple "
                                          "e, gn_ccost c where e.cod_empr = 1 and c.cod_empr = 1 "
                                          "and c.cod_ccos = 50 and e.cod_empl = ") +
                           employee);
    ASSERT_EQ(names.size(), 1);
    // The stored texts must be longer than the fields, 35 and 40 characters, or the cut would not
    // be exercised.
    ASSERT_GT(names[0][0].toString().size(), 35);
    ASSERT_GT(names[0][2].toString().trimmed().size(), 40);
    // The employee may have movements in other cost centres, and the name compared below is that
    // of centre 50.
    ASSERT_TRUE(preno().locate(QStringLiteral("cod_ccos"), zx::Value(50)));
    EXPECT_EQ(module->QryNmPrenoDtfNomEmpl->asString(), names[0][0].toString().left(35));
    EXPECT_EQ(module->QryNmPrenoDtfApeEmpl->asString(), names[0][1].toString().left(35));
    EXPECT_EQ(module->QryNmPrenoDtfCenCosto->asString(), names[0][2].toString().left(40));
}

TEST_F(SelectionRowsTest, OrderingOfTheDialogOrdersTheSelection) {
    QTimer timer;
    timer.setSingleShot(true);
    // click() does not return while the modal dialog is open, so the dialog has to be driven from
    // a timer that fires inside its event loop. Until a TQbeDialog is the active modal widget the
    // cast gives null and the timer tries again after 10 ms.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<zx::TQbeDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            timer.start(10);
            return;
        }
        auto* order = dialog->findChild<QComboBox*>(QStringLiteral("CmbOrden"));
        order->setCurrentIndex(order->findText(QStringLiteral("Identificación")));
        dialog->findChild<QCheckBox*>(QStringLiteral("ChkDescendente"))->setChecked(true);
        // The order has to be added before accept(), which closes the dialog and lets click()
        // return.
        dialog->addOrder();
        dialog->accept();
    });
    timer.start(0);
    form->DBQbe1->click();
    EXPECT_TRUE(takeMessages().isEmpty());
    ASSERT_TRUE(preno().commandText().contains(QStringLiteral("ORDER BY cod_empl DESC")));
    ASSERT_GT(preno().recordCount(), 1);
    // Starts at the largest double so that the first row passes. Equal neighbours are allowed
    // because one employee can have several movements.
    double previous = std::numeric_limits<double>::max();
    for (preno().first(); !preno().eof(); preno().next()) {
        const double empleado = module->QryNmPrenocod_empl->asFloat();
        EXPECT_LE(empleado, previous);
        previous = empleado;
    }
}

// Organisation levels: the names the form shows against the tree walked
// straight on the payroll file.
TEST_F(SelectionRowsTest, LevelNamesForTreesOfOneThreeAndSevenLevels) {
    for (int tree : {3, 1, 2}) {
        SCOPED_TRACE(tree);
        // Column 0 is the employee, column 1 the node and columns 2 to 8 the seven level codes, so
        // the code of level j is row[1 + j].
        const auto sample = sql(QStringLiteral("select cod_empl, rmt_nive, cod_niv1, cod_niv2, "
                                               "cod_niv3, cod_niv4, cod_niv5, cod_niv6, "
                                               "cod_niv7 from nm_preno where cod_empr = 1 and "
                                               "cod_arbo = %1 and substr(fec_acum, 1, 7) = '%2' "
                                               "order by cod_empl limit 1")
                                    .arg(tree)
                                    .arg(currentMonth()));
        ASSERT_EQ(sample.size(), 1);
        const QList<QVariant>& row = sample[0];
        // Keeps the last level with a non-zero code and does not stop at a gap: codes 4, 0, 7, 0,
        // 0, 0, 0 give 3.
        int deepest = 0;
        for (int j = 1; j <= 7; ++j) {
            if (row[1 + j].toInt() != 0) {
                deepest = j;
            }
        }
        ASSERT_GT(deepest, 0);
        // Walk up through gn_anive from the row's node.
        QList<int> nodes(8, 0);
        nodes[deepest] = row[1].toInt();
        // Each step looks up the node one level down and stores its parent. With deepest 3, j = 2
        // finds nodes[3] by the level 3 code in row[4] and fills nodes[2]; then j = 1 uses
        // nodes[2] and row[3] to fill nodes[1].
        for (int j = deepest - 1; j >= 1; --j) {
            const auto parent = sql(QStringLiteral("select rmt_ante from gn_anive where cod_empr "
                                                   "= 1 and cod_arbo = %1 and ide_arbo = 'BI' "
                                                   "and rmt_aniv = %2 and cod_nive = %3 and "
                                                   "num_nive = %4")
                                        .arg(tree)
                                        .arg(nodes[j + 1])
                                        .arg(row[2 + j].toInt())
                                        .arg(j + 1));
            nodes[j] = parent.isEmpty() ? 0 : parent[0][0].toInt();
        }

        ASSERT_TRUE(
            selectWith(QStringLiteral("Identificación"), QStringLiteral("="), row[0].toString()));
        // The employee may have rows in other trees or nodes, so the cursor is placed on one with
        // the sampled pair.
        ASSERT_TRUE(module->QryNmPreno->locate(
            QStringLiteral("cod_arbo;rmt_nive"),
            zx::Value(QList<zx::Value>{zx::Value(tree), zx::Value(row[1].toInt())})));
        const std::array<zx::Field*, 7> shown = {
            module->QryNmPrenoDtfNmbNiv1, module->QryNmPrenoDtfNmbNiv2,
            module->QryNmPrenoDtfNmbNiv3, module->QryNmPrenoDtfNmbNiv4,
            module->QryNmPrenoDtfNmbNiv5, module->QryNmPrenoDtfNmbNiv6,
            module->QryNmPrenoDtfNmbNiv7};
        for (int j = 1; j <= 7; ++j) {
            SCOPED_TRACE(j);
            QString expected;
            // Levels below the deepest one keep an empty expected name, so the form must show
            // nothing for them.
            if (j <= deepest) {
                // Matching rmt_aniv ties the name to the node found in the walk, not just to a
                // level and code.
                const auto name = sql(QStringLiteral("select nv.nom_nive from gn_nivel nv, "
                                                     "gn_anive an where nv.cod_empr = an.cod_empr "
                                                     "and nv.cod_arbo = an.cod_arbo and "
                                                     "nv.ide_arbo = an.ide_arbo and nv.num_nive = "
                                                     "an.num_nive and nv.cod_nive = an.cod_nive "
                                                     "and nv.ide_nive = an.ide_nive and "
                                                     "nv.cod_empr = 1 and nv.ide_arbo = 'BI' and "
                                                     "nv.cod_arbo = %1 and nv.num_nive = %2 and "
                                                     "nv.cod_nive = %3 and an.rmt_aniv = %4")
                                          .arg(tree)
                                          .arg(j)
                                          .arg(row[1 + j].toInt())
                                          .arg(nodes[j]));
                ASSERT_EQ(name.size(), 1);
                expected = name[0][0].toString();
                EXPECT_FALSE(expected.trimmed().isEmpty());
            }
            EXPECT_EQ(shown[size_t(j - 1)]->asString().trimmed(), expected.trimmed());
        }
        // A filter left on the levels dataset would hide rows from later lookups.
        EXPECT_FALSE(module->QryGnNivel->filtered());
        EXPECT_TRUE(module->QryGnNivel->filter().isEmpty());
    }
}

TEST_F(SelectionRowsTest, NamesAreWorkedOutOnlyForTheRowsLookedAt) {
    int computed = 0;
    // The original handler is kept and called from the counting one, so the names are still worked
    // out as usual. It is replaced before the selection so that calls made while opening are
    // counted too.
    auto handler = preno().onCalcFields;
    preno().onCalcFields = [&](zx::Dataset& ds) {
        ++computed;
        handler(ds);
    };
    // Four months of the accumulated table: over a thousand movements.
    form->cbb1->setCurrentIndex(1);
    emit form->cbb1->activated(1);
    const QDate today = QDate::currentDate();
    // Going to day 1 before stepping back three months covers whole months: from 17 May the start
    // is 1 February, giving February to May.
    form->EdtFechaInicial->setText(zx::dateToText(
        zx::DateTime::fromQDate(QDate(today.year(), today.month(), 1).addMonths(-3))));
    ASSERT_TRUE(
        selectWith(QStringLiteral("Identificación"), QStringLiteral(">"), QStringLiteral("0")));
    const int rows = preno().recordCount();
    ASSERT_GT(rows, 1000);
    // A fixed size limits how many rows are visible, and so how many may be worked out. Processing
    // events lets the grid paint, which is when it asks for its cells.
    form->DBGFrm->resize(604, 151);
    form->DBGFrm->scrollToBottom();
    QApplication::processEvents();
    preno().last();
    QApplication::processEvents();
    // A screenful of rows and the current one, not every row of the selection.
    EXPECT_LT(computed, 60);
    EXPECT_EQ(form->LblNroReg->text(), QStringLiteral("Número de Registros : %1").arg(rows));
}

}  // namespace
