// The grid export: the text file byte for byte and the XML data packet read
// back, the choice of fields, the record the grid keeps and failures.
#include <QFileInfo>
#include <QXmlStreamReader>
#include <stdexcept>

#include "platform/data/client_dataset.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exceptions.h"
#include "tests/shell/services_fixture.h"

namespace {

using zx::FieldDef;
using zx::FieldKind;
using zx::FieldType;
using zx::Value;

// Gives the form a dataset of its own and fixed number and date formats, so that the exported
// bytes can be written down exactly.
class GridExportTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The format settings belong to the shared application object. They are copied before
        // being changed and put back in TearDown, or later tests would run with these.
        savedFormat = zx::application().formatSettings();
        zx::application().formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
        zx::application().formatSettings().decimalSeparator = QLatin1Char(',');
        data = new zx::ClientDataSet(form.get());
        data->setObjectName(QStringLiteral("QryNmPreno"));
        // ExportarDatos receives no dataset, so this link is how the export finds its rows.
        form->DtsFrm->setDataSet(data);
    }
    void TearDown() override {
        zx::application().formatSettings() = savedFormat;
        ServicesFixture::TearDown();
    }

    // Employee code, name, start date, salary, the three audit fields as the
    // tables spell them (the last in upper case) and a worked-out name.
    void createPayroll() {
        data->addField(FieldDef{"COD_EMPL", FieldType::Integer});
        data->addField(FieldDef{"NOM_EMPL", FieldType::String, 30});
        data->addField(FieldDef{"FEC_INGR", FieldType::Date});
        data->addField(FieldDef{"SUE_BASI", FieldType::Float});
        data->addField(FieldDef{"act_usua", FieldType::String, 10});
        data->addField(FieldDef{"act_hora", FieldType::String, 8});
        data->addField(FieldDef{"ACT_ESTA", FieldType::String, 10});
        FieldDef calculated{"NOM_CARG", FieldType::String, 20};
        // A calculated field has no stored value. Its text is worked out from the first field, so
        // employee 1 gets "Cargo de 1".
        calculated.kind = FieldKind::Calculated;
        data->addField(calculated);
        data->onCalcFields = [](zx::Dataset& d) {
            d.fieldByName("NOM_CARG").setValue(Value("Cargo de " + d.field(0).asString()));
        };
        data->createDataSet();
        addRow({1, "Ana Peña", zx::DateTime::encodeDate(2024, 2, 29), 1234.5, "ADMIN", "08:15:00",
                "EST01"});
        // Empty texts next to a null date and a null salary: the exported line must still have all
        // its tabs.
        addRow({2, "", Value(), Value(), "", "", ""});
        // The name holds letters beyond ASCII and a euro sign, which show the encoding of the
        // file.
        addRow({3, "José € Ødegård", zx::DateTime::encodeDate(2023, 12, 1), 900.0, "CLERK",
                "17:00:00", "EST02"});
    }
    // Values go in by position, value 0 into field 0 and so on. The payroll rows pass seven
    // values, leaving the calculated eighth field to its handler.
    void addRow(const QList<Value>& values) {
        data->append();
        for (int i = 0; i < values.size(); ++i) {
            data->field(i).setValue(values[i]);
        }
        data->post();
    }

    QString exportPath() const { return root.filePath("grilla.txt"); }

    zx::FormatSettings savedFormat;
    zx::ClientDataSet* data = nullptr;
};

TEST_F(GridExportTest, TheTextFileHoldsTheChosenFieldsByteForByte) {
    createPayroll();
    // The file is in Windows-1252, where the euro sign is the single byte 80 hex. The literals are
    // split after some escapes because a hex escape takes in every hex digit that follows, so the
    // "a" after F1 would otherwise become part of it.
    const QByteArray allFields =
        "1\tAna Pe\xF1"
        "a\t29/02/2024\t1234,5\tADMIN\t08:15:00\tEST01\r\n"
        "2\t\t\t\t\t\t\r\n"
        "3\tJos\xE9 \x80 \xD8"
        "deg\xE5rd\t01/12/2023\t900\tCLERK\t17:00:00\tEST02\r\n";
    // Without auditing and with lower-case names in use, act_usua and act_hora drop out but
    // ACT_ESTA stays, since the names are compared by exact case.
    const QByteArray withoutLowerAudit =
        "1\tAna Pe\xF1"
        "a\t29/02/2024\t1234,5\tEST01\r\n"
        "2\t\t\t\t\r\n"
        "3\tJos\xE9 \x80 \xD8"
        "deg\xE5rd\t01/12/2023\t900\tEST02\r\n";
    // The opposite choice: only the field spelled in upper case is left out.
    const QByteArray withoutUpperAudit =
        "1\tAna Pe\xF1"
        "a\t29/02/2024\t1234,5\tADMIN\t08:15:00\r\n"
        "2\t\t\t\t\t\r\n"
        "3\tJos\xE9 \x80 \xD8"
        "deg\xE5rd\t01/12/2023\t900\tCLERK\t17:00:00\r\n";
    const struct {
        const char* name;
        bool auditing;
        bool upperCaseFields;
        QByteArray expected;
    } cases[] = {
        {"auditing user", true, false, allFields},
        {"auditing user, upper-case fields", true, true, allFields},
        {"other user", false, false, withoutLowerAudit},
        {"other user, upper-case fields", false, true, withoutUpperAudit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gBoAuditoria = c.auditing;
        form->DBQbe1->CamposEnMayuscula = c.upperCaseFields;
        // Kind 1 is the text file. Every round writes to the same path, so each export must
        // replace the previous content completely.
        form->ExportarDatos(1, exportPath());
        EXPECT_EQ(readAll(exportPath()), c.expected);
    }
}

// An empty text and a null both give an empty column, so the second record is two tabs and a line
// end.
TEST_F(GridExportTest, EmptyValuesKeepTheirColumns) {
    for (const char* name : {"COD_CCOS", "NOM_CCOS", "COD_CARG"}) {
        data->addField(FieldDef{name, FieldType::String, 10});
    }
    data->createDataSet();
    addRow({"", "Ventas", "C1"});
    addRow({Value(), "", ""});
    form->ExportarDatos(1, exportPath());
    EXPECT_EQ(readAll(exportPath()), QByteArray("\tVentas\tC1\r\n\t\t\r\n"));
}

TEST_F(GridExportTest, WorkedOutFieldsAreNeverExported) {
    createPayroll();
    // Auditing switches the audit filter off, so NOM_CARG can only be refused for being
    // calculated.
    gBoAuditoria = true;
    for (const QString& name : {QStringLiteral("NOM_CARG"), QStringLiteral("COD_EMPL")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(form->IncluirCampo(data->fieldByName(name)), name == "COD_EMPL");
    }
}

TEST_F(GridExportTest, AnEmptyDatasetGivesAnEmptyFileInPlaceOfTheOldOne) {
    createPayroll();
    data->emptyDataSet();
    // The old content has to vanish even though there is no record to write in its place.
    writeAll(exportPath(), "viejo\r\n");
    form->ExportarDatos(1, exportPath());
    EXPECT_TRUE(QFileInfo::exists(exportPath()));
    EXPECT_EQ(readAll(exportPath()), QByteArray());
}

TEST_F(GridExportTest, TheGridKeepsItsRecordAndItsControls) {
    createPayroll();
    data->setRecNo(3);
    int moves = 0;
    // Connected after the move to record 3, so the count covers only the signals sent during the
    // export.
    QObject::connect(data, &zx::Dataset::currentChanged, [&] { ++moves; });
    form->ExportarDatos(1, exportPath());
    EXPECT_EQ(data->recNo(), 3);
    EXPECT_FALSE(data->controlsDisabled());
    EXPECT_LE(moves, 1);  // the grid hears at most of the way back
    EXPECT_EQ(zx::application().cursor(), zx::Cursor::Default);
}

TEST_F(GridExportTest, AFailingRecordKeepsTheLinesReadBeforeItAndIsReportedAfterwards) {
    createPayroll();
    data->setRecNo(2);
    // Raises the error on arrival at record 3, when records 1 and 2 have already been read. The
    // way back to record 2 does not trigger it.
    data->afterScroll = [](zx::Dataset& d) {
        if (d.recNo() == 3) {
            throw zx::DatabaseError(QStringLiteral("registro ilegible"));
        }
    };
    gBoAuditoria = true;
    try {
        form->ExportarDatos(1, exportPath());
        // Unlike FAIL(), this does not leave the test, so the state of the file and the grid is
        // still checked.
        ADD_FAILURE() << "the record's error was not reported";
    } catch (const zx::DatabaseError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("registro ilegible"));
    }
    // The export starts at the first record although the grid stood on the second, so the file
    // holds both lines that came before the failure.
    EXPECT_EQ(readAll(exportPath()), QByteArray("1\tAna Pe\xF1"
                                                "a\t29/02/2024\t1234,5\tADMIN\t08:15:00\tEST01\r\n"
                                                "2\t\t\t\t\t\t\r\n"));
    EXPECT_EQ(data->recNo(), 2);
    EXPECT_FALSE(data->controlsDisabled());
    EXPECT_EQ(zx::application().cursor(), zx::Cursor::Default);
}

TEST_F(GridExportTest, AFileThatCannotBeWrittenIsAnErrorAndTheGridIsLeftAsItWas) {
    createPayroll();
    data->setRecNo(2);
    for (const qint16 kind : {qint16(1), qint16(2)}) {
        SCOPED_TRACE(kind);
        // The folder falta is never created, so opening the file fails for the text and the XML
        // kind alike.
        const QString path = root.filePath("falta/grilla.txt");
        EXPECT_THROW(form->ExportarDatos(kind, path), zx::Error);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(data->recNo(), 2);
        EXPECT_FALSE(data->controlsDisabled());
        EXPECT_EQ(zx::application().cursor(), zx::Cursor::Default);
    }
}

// Parses the packet with an independent reader first, then loads it into a second dataset and
// compares the rows field by field.
TEST_F(GridExportTest, TheXmlPacketIsWellFormedAndLoadsBackWithTheSameRows) {
    createPayroll();
    const QString path = root.filePath("grilla.xml");
    form->ExportarDatos(2, path);
    const QByteArray packet = readAll(path);
    QXmlStreamReader xml(packet);
    // The loop also ends at a syntax error, so hasError() has to be asked afterwards.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    zx::ClientDataSet back;
    back.loadXmlDataPacket(packet);
    back.open();
    ASSERT_EQ(back.recordCount(), data->recordCount());
    // The calculated field must be absent from the packet and not merely empty.
    EXPECT_EQ(back.findField("NOM_CARG"), nullptr);
    // Both datasets start at their first record and advance together, so a change in row order
    // shows up as a difference.
    data->first();
    back.first();
    while (!data->eof()) {
        SCOPED_TRACE(data->recNo());
        for (int i = 0; i < data->fieldCount(); ++i) {
            const zx::Field& field = data->field(i);
            // Skips the calculated field, which the loaded dataset does not have.
            if (field.kind() != FieldKind::Data) {
                continue;
            }
            EXPECT_EQ(back.fieldByName(field.fieldName()).asString(), field.asString())
                << field.fieldName().toStdString();
        }
        data->next();
        back.next();
    }
}

// Only kinds 1 and 2 export anything. For other values not even an empty file may appear.
TEST_F(GridExportTest, OtherKindsWriteNothing) {
    createPayroll();
    for (const qint16 kind : {qint16(0), qint16(3), qint16(-1)}) {
        SCOPED_TRACE(kind);
        form->ExportarDatos(kind, exportPath());
        EXPECT_FALSE(QFileInfo::exists(exportPath()));
    }
}

TEST_F(GridExportTest, TheTextItemAsksForATextFileAndACancelWritesNothing) {
    createPayroll();
    // The answers are used in order: the first click gets a cancel, the second the path.
    dialogs->fileAnswers = {std::nullopt, exportPath()};
    form->Texto1Click(form->Texto1);
    EXPECT_FALSE(QFileInfo::exists(exportPath()));
    form->Texto1Click(form->Texto1);
    EXPECT_TRUE(readAll(exportPath()).startsWith("1\tAna"));
    // A cancelled dialog is recorded as well, hence two entries for two clicks.
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(dialogs->shown[1].kind, QStringLiteral("saveFile"));
    EXPECT_EQ(form->Exportar->DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(form->Exportar->Filter, QStringLiteral("Texto|*.txt"));
}

}  // namespace
