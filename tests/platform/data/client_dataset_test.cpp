/*
 * Exercises the in-memory client dataset in two ways. The first tests write its records as an XML
 * packet, load them back, refuse broken packets, save to a file and empty the set. The rest tie
 * two sets together as master and detail: moving in the slips runs an after-scroll handler that
 * rewrites the filter of the lines, so what the lines show depends on the last slip scrolled to
 * that had an employee code. Rows are added through one helper that finds or inserts the slip
 * before it inserts the line.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/runtime/exceptions.h"
#include "tests/platform/data/record_set_fixture.h"

namespace {

using zx::FieldType;
using zx::Value;

// Twelve data fields, one for each type under test, and one calculated field. The calculated field
// stays last so that field indexes 0 to 11 mean the same field here and in a copy loaded from the
// packet, which has no calculated field.
std::unique_ptr<zx::ClientDataSet> everyType() {
    auto set = std::make_unique<zx::ClientDataSet>();
    set->addField(fieldDef("I2", FieldType::SmallInt));
    set->addField(fieldDef("I4", FieldType::Integer));
    set->addField(fieldDef("I8", FieldType::LargeInt));
    set->addField(fieldDef("R8", FieldType::Float));
    set->addField(fieldDef("TXT", FieldType::String, 20));
    set->addField(fieldDef("FIX", FieldType::FixedChar, 4));
    set->addField(fieldDef("UNI", FieldType::WideString, 10));
    set->addField(fieldDef("DT", FieldType::DateTime));
    set->addField(fieldDef("D", FieldType::Date));
    set->addField(fieldDef("B", FieldType::Boolean));
    set->addField(fieldDef("MEMO", FieldType::Memo));
    set->addField(fieldDef("BIN", FieldType::Blob));
    set->addField(fieldDef("DtfCalc", FieldType::String, 5, zx::FieldKind::Calculated));
    set->createDataSet();
    return set;
}

TEST(ClientDataSetTest, WritesTheXmlDataPacket) {
    auto set = makeLines({{1, 123, "A<1>&\"", 1.5}});
    // The appended record sets only its first field. The other three stay null and are left out of
    // the row altogether, not written as empty attributes.
    set->append();
    set->fieldByName("COD_EMPR").setAsInteger(2);
    set->post();
    EXPECT_EQ(
        QString::fromUtf8(set->xmlDataPacket()),
        "<?xml version=\"1.0\" standalone=\"yes\"?>  "
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"COD_EMPR\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"COD_EMPL\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"NRO_CONT\" fieldtype=\"string\" WIDTH=\"12\"/>"
        "<FIELD attrname=\"VAL_ACUM\" fieldtype=\"r8\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW COD_EMPR=\"1\" COD_EMPL=\"123\" NRO_CONT=\"A&lt;1&gt;&amp;&quot;\" VAL_ACUM=\"1.5\"/>"
        "<ROW COD_EMPR=\"2\"/>"
        "</ROWDATA></DATAPACKET>");
}

TEST(ClientDataSetTest, PacketComesBackAsItWent) {
    auto set = everyType();
    set->append();
    set->fieldByName("I2").setAsInteger(-32768);
    set->fieldByName("I4").setAsInteger(2147483647);
    // 2 to the power 50 does not fit in 32 bits, so a detour through a plain int would show.
    set->fieldByName("I8").setValue(Value(qint64(1) << 50));
    // 0.1 has no exact binary form, so the packet must carry enough digits to read back the very
    // same double.
    set->fieldByName("R8").setAsFloat(0.1);
    // An XML reader turns a raw tab or line break inside an attribute into a space, so this text
    // and the ones with line breaks below survive only if those characters are written as
    // references.
    set->fieldByName("TXT").setAsString("Año 'x' \"y\" <z>\ttab");
    set->fieldByName("FIX").setAsString("ab");
    set->fieldByName("UNI").setAsString("ñandú\r\nx");
    set->fieldByName("DT").setAsDateTime(zx::DateTime::encodeDate(2024, 2, 29) +
                                         zx::DateTime::encodeTime(13, 45, 7, 250).days());
    set->fieldByName("D").setAsDateTime(zx::DateTime(-1.0));
    set->fieldByName("B").setAsBoolean(true);
    set->fieldByName("MEMO").setAsString("line 1\r\nline 2");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    set->fieldByName("BIN").setValue(Value(QByteArray("\x00\x01\xff", 3)));
    set->post();
    set->append();
    set->post();  // a record of nulls only

    const QByteArray packet = set->xmlDataPacket();
    // The milliseconds follow the seconds without a separator: 7 seconds and 250 milliseconds
    // become 07250.
    EXPECT_TRUE(packet.contains("DT=\"20240229T13:45:07250\"")) << packet.toStdString();
    EXPECT_TRUE(packet.contains("fieldtype=\"bin.hex\" SUBTYPE=\"Binary\""));
    EXPECT_FALSE(packet.contains("DtfCalc"));

    zx::ClientDataSet copy;
    copy.loadXmlDataPacket(packet);
    // Thirteen fields less the calculated one.
    ASSERT_EQ(copy.fieldCount(), 12);
    ASSERT_EQ(copy.recordCount(), 2);
    EXPECT_EQ(copy.fieldByName("FIX").dataType(), FieldType::FixedChar);
    EXPECT_EQ(copy.fieldByName("UNI").size(), 10);
    for (int i = 0; i < copy.fieldCount(); ++i) {
        SCOPED_TRACE(copy.field(i).fieldName().toStdString());
        EXPECT_EQ(copy.field(i).dataType(), set->field(i).dataType());
        EXPECT_TRUE(copy.valueAt(0, i).equals(set->valueAt(0, i)));
        EXPECT_TRUE(copy.valueAt(1, i).isNull());
    }
    EXPECT_EQ(copy.xmlDataPacket(), packet);
}

TEST(ClientDataSetTest, RefusesWhatIsNoPacketAndKeepsItsRecords) {
    auto set = makeLines({{1, 1, "A", 1}});
    // The cases fail at different depths: at the root element, at an unknown field type, at a
    // value that is no integer, at a date with month 13, and at text that breaks off inside a row.
    // Some fail only after the field list has been read, so the old fields and records must
    // outlive a partly read packet.
    const char* packets[] = {
        "",
        "<FOO/>",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"??\"/>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>"
        "<ROWDATA><ROW A=\"x\"/></ROWDATA></DATAPACKET>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"dateTime\"/></FIELDS>"
        "</METADATA><ROWDATA><ROW A=\"20241301T00:00:00000\"/></ROWDATA></DATAPACKET>",
        "<DATAPACKET><ROWDATA><ROW",
    };
    for (const char* packet : packets) {
        SCOPED_TRACE(packet);
        EXPECT_THROW(set->loadXmlDataPacket(packet), zx::DatabaseError);
        EXPECT_EQ(set->recordCount(), 1);
        EXPECT_EQ(set->fieldCount(), 4);
    }
}

TEST(ClientDataSetTest, SavesToAFileOrSaysWhy) {
    QTemporaryDir dir;
    auto set = makeLines({{1, 1, "A", 1}});
    const QString path = dir.filePath("lines.xml");
    set->saveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), set->xmlDataPacket());
    try {
        // The directory does not exist, so the file cannot be created. FAIL is reached only if no
        // exception comes.
        set->saveToFile(dir.filePath("missing/lines.xml"));
        FAIL();
    } catch (const zx::Error& e) {
        EXPECT_TRUE(e.message().startsWith("Cannot create file")) << e.message().toStdString();
    }
}

TEST(ClientDataSetTest, EmptyingKeepsFieldsAndFilter) {
    auto set = makeLines({{1, 1, "A", 1}, {1, 2, "B", 2}});
    set->setFilterOptions(zx::FilterCaseInsensitive);
    set->setFilter("NRO_CONT = 'b'");
    set->setFiltered(true);
    ASSERT_EQ(set->recordCount(), 1);
    set->emptyDataSet();
    EXPECT_TRUE(set->isEmpty());
    EXPECT_TRUE(set->filtered());
    EXPECT_EQ(set->filter(), "NRO_CONT = 'b'");
    EXPECT_EQ(set->fieldCount(), 4);
    // Two records go in, but only B meets the kept filter, and it does so because the case option
    // was kept as well: the filter text has a small b. The count of 1 leaves out C.
    set->insert();
    set->fieldByName("NRO_CONT").setAsString("B");
    set->post();
    set->insert();
    set->fieldByName("NRO_CONT").setAsString("C");
    set->post();
    EXPECT_EQ(set->recordCount(), 1);
    // A set without any field definitions cannot be created.
    EXPECT_THROW(zx::ClientDataSet().createDataSet(), zx::DatabaseError);
}

// The slip records and their lines, tied by the after-scroll filter.
class SlipSets : public ::testing::Test {
  protected:
    void SetUp() override {
        slips = makeLines({});
        slips->setObjectName("CdsReporte");
        lines = makeLines({});
        lines->setObjectName("CdsReporteD");
        slips->afterScroll = [this](zx::Dataset& ds) {
            const double empleado = ds.fieldByName("COD_EMPL").asFloat();
            // A slip that has just been inserted has no employee code yet. Returning here leaves
            // the lines on the previous slip's filter; a code of 0 has the same effect.
            if (!(empleado > 0)) {
                return;
            }
            QString contrato = ds.fieldByName("NRO_CONT").asString();
            // Quotes are doubled because the contract goes into a quoted literal: O'Brien 1
            // becomes 'O''Brien 1' in the filter.
            contrato.replace("'", "''");
            // The filter is off while its options and text change and goes on again once both
            // belong to the new slip.
            lines->setFiltered(false);
            lines->setFilterOptions(zx::FilterCaseInsensitive);
            lines->setFilter("COD_EMPR = " + ds.fieldByName("COD_EMPR").asString() +
                             " AND COD_EMPL =" + ds.fieldByName("COD_EMPL").asString() +
                             " AND NRO_CONT ='" + contrato + "'");
            lines->setFiltered(true);
        };
    }

    // One source row, as the slip preparation writes it.
    void addRow(int empresa, double empleado, const QString& contrato, double valor) {
        // Finding the slip also scrolls to it and so filters the lines by it. A new slip is
        // inserted while its code is empty, and posting it does not renew the filter, so its first
        // line is added under the filter of an earlier slip.
        if (!slips->locate("COD_EMPR;COD_EMPL;NRO_CONT", QList<Value>{empresa, empleado, contrato},
                           zx::LocateCaseInsensitive)) {
            slips->insert();
            slips->fieldByName("COD_EMPR").setAsInteger(empresa);
            slips->fieldByName("COD_EMPL").setAsFloat(empleado);
            slips->fieldByName("NRO_CONT").setAsString(contrato);
            slips->post();
        }
        lines->insert();
        lines->fieldByName("COD_EMPR").setAsInteger(empresa);
        lines->fieldByName("COD_EMPL").setAsFloat(empleado);
        lines->fieldByName("NRO_CONT").setAsString(contrato);
        lines->fieldByName("VAL_ACUM").setAsFloat(valor);
        lines->post();
    }

    // The line count and values the report sees for each slip.
    QStringList report() {
        QStringList out;
        // Each move runs the after-scroll handler, so the lines are already filtered by this slip
        // when they are walked.
        for (slips->first(); !slips->eof(); slips->next()) {
            out << slips->fieldByName("NRO_CONT").asString() + ":" +
                       walk(*lines, "VAL_ACUM").join(",");
        }
        return out;
    }

    std::unique_ptr<zx::ClientDataSet> slips;
    std::unique_ptr<zx::ClientDataSet> lines;
};

TEST_F(SlipSets, EachSlipShowsItsOwnLines) {
    addRow(1, 10, "O'Brien 1", 1);
    addRow(1, 10, "O'Brien 1", 2);
    addRow(1, 10, "A 2", 3);
    addRow(1, 10, "A 2", 4);
    addRow(1, 20, "x1", 5);
    addRow(1, 20, "X1", 6);  // the same slip: contracts compared without case
    addRow(1, 20, "x1", 7);
    EXPECT_EQ(slips->recordCount(), 3);
    // The filter takes its text from the slip, which kept the spelling x1 of its first row, though
    // a later row said X1.
    EXPECT_EQ(lines->filter(), "COD_EMPR = 1 AND COD_EMPL =20 AND NRO_CONT ='x1'");
    EXPECT_EQ(lines->recordCount(), 3);
    // Each record goes in before the current one, slips and lines alike.
    EXPECT_EQ(report(), QStringList({"x1:7,6,5", "A 2:4,3", "O'Brien 1:2,1"}));
}

TEST_F(SlipSets, NewSlipLeavesTheLineFilterOnThePreviousSlip) {
    addRow(1, 10, "C1", 1);
    addRow(1, 10, "C1", 2);
    ASSERT_EQ(lines->recordCount(), 2);
    slips->insert();  // a new slip's employee code is still empty here
    EXPECT_EQ(lines->recordCount(), 2);
    slips->cancel();
    lines->setFiltered(false);
    lines->emptyDataSet();
    slips->emptyDataSet();
    EXPECT_TRUE(lines->isEmpty());
    lines->setFiltered(true);
    // The filter still names C1, so the line for Z is stored but not counted. The report then
    // scrolls to slip Z, which renews the filter and brings the line out.
    addRow(1, 30, "Z", 9);  // first line goes in while the old filter holds
    EXPECT_EQ(lines->recordCount(), 0);
    EXPECT_EQ(report(), QStringList({"Z:9"}));
}

TEST_F(SlipSets, SlipWithoutEmployeeKeepsThePreviousLines) {
    addRow(1, 10, "C1", 1);
    addRow(1, 0, "C0", 2);
    addRow(1, 0, "C0", 3);
    slips->locate("NRO_CONT", "C1");
    EXPECT_EQ(walk(*lines, "VAL_ACUM"), QStringList({"1"}));
    // The slip C0 has two lines of its own, 2 and 3, but its employee code is 0, so the filter for
    // C1 stays and the walk gives 1 again.
    slips->locate("NRO_CONT", "C0");
    EXPECT_EQ(walk(*lines, "VAL_ACUM"), QStringList({"1"}));
}

}  // namespace
