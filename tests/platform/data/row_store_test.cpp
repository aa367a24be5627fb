/*
 * Checks the storage beneath a data set, first directly and then through the set that uses it. The
 * direct tests write cells of many kinds and compare value and type, watching that neighbouring
 * rows and columns stay untouched. The later ones edit, post and delete through a set and look for
 * stale results in shared text, locate and filters. Null, empty value, null string and empty text
 * count as four different things here.
 */
#include "platform/data/row_store.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/platform/data/record_set_fixture.h"

namespace {

using zx::FieldType;
using zx::Value;
using zx::ValueType;

// Same type and same value, so that 5 as Int16 is not 5 as Int32.
void expectSame(const Value& got, const Value& want) {
    EXPECT_EQ(got.type(), want.type())
        << got.typeName().toStdString() << " for " << want.typeName().toStdString();
    // Comparing values makes sense only once the types agree, and null or empty has no value to
    // compare.
    if (got.type() == want.type() && !want.isNullOrEmpty()) {
        EXPECT_TRUE(got.equals(want)) << got.toText().toStdString();
    }
    // Qt treats QString() and "" as equal, so a plain comparison would miss one turning into the
    // other.
    if (want.isText()) {
        EXPECT_EQ(got.toText().isNull(), want.toText().isNull());
    }
}

// The type is that of the column. The value may be of another kind, which the store must keep as
// it is and not convert.
struct CellCase {
    const char* what;
    FieldType type;
    Value value;
};

// Chosen at the limits of each kind. 9007199254740993 is 2^53 + 1, which a double would round to
// ...992, so it reveals a detour through floating point. The lowest 32-bit integer is written as a
// subtraction because 2147483648 does not fit an int. The blob is given its length, since its zero
// bytes would otherwise cut it short.
const CellCase kCells[] = {
    {"null in a number column", FieldType::Integer, Value::null()},
    {"empty in a number column", FieldType::Integer, Value()},
    {"integer", FieldType::Integer, Value(-2147483647 - 1)},
    {"small integer", FieldType::SmallInt, Value::fromInt16(-32768)},
    {"boolean false", FieldType::Boolean, Value(false)},
    {"largest 64-bit integer", FieldType::LargeInt, Value(std::numeric_limits<qint64>::max())},
    {"smallest 64-bit integer", FieldType::LargeInt, Value(std::numeric_limits<qint64>::min())},
    {"integer past a double's precision", FieldType::LargeInt, Value(qint64(9007199254740993))},
    {"negative zero", FieldType::Float, Value(-0.0)},
    {"date with a time", FieldType::DateTime, Value(zx::DateTime(45292.75))},
    {"date before 1899", FieldType::Date, Value(zx::DateTime(-700.5))},
    {"text in a number column", FieldType::Float, Value(QStringLiteral("12,5"))},
    {"number in a text column", FieldType::String, Value(qint64(7))},
    {"empty text", FieldType::String, Value(QStringLiteral(""))},
    {"null string", FieldType::String, Value(QString())},
    {"null in a text column", FieldType::String, Value::null()},
    {"empty in a text column", FieldType::Memo, Value()},
    {"blob with zero bytes", FieldType::Blob, Value(QByteArray("\0B\0", 3))},
    {"empty blob", FieldType::Blob, Value(QByteArray())},
    {"array", FieldType::Unknown, Value(QList<Value>{1, "a"})},
};

TEST(RowStoreTest, EveryCellReadsBackAsWritten) {
    for (const CellCase& c : kCells) {
        SCOPED_TRACE(c.what);
        zx::RowStore store({c.type, FieldType::String});
        // Puts the record under test between two null rows, so a write that spills into a
        // neighbour is noticed.
        store.appendRow();
        store.appendRecord({c.value, Value("other")});
        store.appendRow();
        expectSame(store.value(0, 0), Value::null());
        expectSame(store.value(1, 0), c.value);
        expectSame(store.value(2, 0), Value::null());
        // isNull() is true for both null and empty, although value() still tells the two apart by
        // type.
        EXPECT_EQ(store.isNull(1, 0), c.value.isNullOrEmpty());
        // Overwriting with null drops what was kept, whatever its kind.
        store.set(1, 0, Value::null());
        expectSame(store.value(1, 0), Value::null());
        // Writes the same value into a row that was null from the start, after row 1 has given its
        // copy up.
        store.set(2, 0, c.value);
        expectSame(store.value(2, 0), c.value);
        expectSame(store.value(1, 1), Value("other"));
    }
}

// 200 rows cross three multiples of 64. As 64 is not divisible by 3, the pattern shifts with each
// group: row 0 is null but row 64 is not. Null marks read from the wrong group would therefore
// give wrong answers.
TEST(RowStoreTest, RowsPastSixtyFourKeepTheirOwnNulls) {
    zx::RowStore store({FieldType::Float});
    for (int i = 0; i < 200; ++i) {
        store.appendRecord({i % 3 == 0 ? Value::null() : Value(double(i))});
    }
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.isNull(i, 0), i % 3 == 0);
        if (i % 3) {
            EXPECT_EQ(store.value(i, 0).toDouble(), double(i));
        }
    }
}

// Each entry of the first list names the old column that moves to that place. Old column 1 becomes
// 0 and old column 0 becomes 1, so "uno" is read at (0, 0) and the integer at (0, 1).
TEST(RowStoreTest, ArrangingAndConvertingKeepTheCells) {
    zx::RowStore store({FieldType::Integer, FieldType::String, FieldType::Float});
    store.appendRecord({Value(1), Value("uno"), Value(1.5)});
    store.appendRecord({Value::null(), Value("dos"), Value()});
    // Column 1 first, column 0 as text, a new null column, column 2 dropped.
    store.arrange({1, 0, -1}, {FieldType::String, FieldType::Integer, FieldType::Date});
    ASSERT_EQ(store.columnCount(), 3);
    store.convertColumn(1, FieldType::String, [](const Value& in, Value& out) {
        // A null is handed on as null; converting it through toText() would turn it into a text
        // cell.
        out = in.isNull() ? Value::null() : Value(in.toText());
        return true;
    });
    expectSame(store.value(0, 0), Value("uno"));
    expectSame(store.value(1, 0), Value("dos"));
    expectSame(store.value(0, 1), Value("1"));
    expectSame(store.value(1, 1), Value::null());
    expectSame(store.value(0, 2), Value::null());
    EXPECT_EQ(store.columnType(1), FieldType::String);
}

// Cells share one pooled string; writing one cell must leave the others.
TEST(RowStoreTest, EditingASharedTextChangesOnlyThatRecord) {
    auto set = makeLines({{1, 100, "A1", 10}, {1, 200, "A1", 20}, {1, 300, "A1", 30}});
    zx::Field& contrato = set->fieldByName("NRO_CONT");
    set->setRecNo(2);
    QString kept = contrato.asString();
    set->edit();
    // Three records start with "A1". Changing the second must not alter the other two, although
    // their text is the same.
    contrato.setAsString("B2");
    set->post();
    kept += QStringLiteral("x");  // a copy of the value, not the pool
    EXPECT_EQ(walk(*set, "NRO_CONT"), QStringList({"A1", "B2", "A1"}));
    set->setRecNo(3);
    set->edit();
    // Now records 2 and 3 both hold "B2". Putting record 2 back to "A1" must leave record 3 alone,
    // which gives "A1", "A1", "B2".
    contrato.setAsString("B2");
    set->post();
    set->setRecNo(2);
    set->edit();
    contrato.setAsString("A1");
    set->post();
    EXPECT_EQ(walk(*set, "NRO_CONT"), QStringList({"A1", "A1", "B2"}));
}

// The row is created with "", which counts as a value. Only clear() makes the stored cell null.
TEST(RowStoreTest, NullAndEmptyTextStayApartInADataset) {
    auto set = makeLines({{1, 100, "", 10}});
    zx::Field& contrato = set->fieldByName("NRO_CONT");
    EXPECT_FALSE(set->currentValue(contrato.index()).isNull());
    set->edit();
    contrato.clear();
    set->post();
    EXPECT_TRUE(set->currentValue(contrato.index()).isNull());
    EXPECT_TRUE(contrato.isNull());
}

// Indexes built by locate and by filters follow every post and delete.
TEST(RowStoreTest, IndexesFollowPostsAndDeletes) {
    auto set = makeLines({{1, 100, "A1", 10}, {1, 200, "B1", 20}, {2, 100, "A1", 30}});
    // The values come in the order of the field names "COD_EMPR;COD_EMPL" used in the searches.
    const auto key = [](int empresa, double empleado) {
        return Value(QList<Value>{empresa, empleado});
    };
    ASSERT_TRUE(set->locate("COD_EMPR;COD_EMPL", key(1, 200)));
    set->setFilter("NRO_CONT = 'A1'");
    set->setFiltered(true);
    EXPECT_EQ(walk(*set, "VAL_ACUM"), QStringList({"10", "30"}));

    set->first();
    set->edit();
    // One post changes both the searched key, from (1, 100) to (1, 900), and the filtered field,
    // so both lookups have to be updated together.
    set->fieldByName("COD_EMPL").setAsFloat(900);
    set->fieldByName("NRO_CONT").setAsString("B1");  // leaves the filter
    set->post();
    EXPECT_EQ(walk(*set, "VAL_ACUM"), QStringList({"30"}));
    set->setFiltered(false);
    // The old key must be gone even though the record itself still exists under the new one.
    EXPECT_FALSE(set->locate("COD_EMPR;COD_EMPL", key(1, 100)));
    ASSERT_TRUE(set->locate("COD_EMPR;COD_EMPL", key(1, 900)));
    const zx::Dataset::Bookmark moved = set->bookmark();
    set->deleteRecord();
    EXPECT_FALSE(set->bookmarkValid(moved));
    EXPECT_FALSE(set->locate("COD_EMPR;COD_EMPL", key(1, 900)));

    // Reuses the key (1, 100) that the deleted record had at first. The search must find the new
    // record, recognised by its amount of 40.
    set->append();
    set->fieldByName("COD_EMPR").setAsInteger(1);
    set->fieldByName("COD_EMPL").setAsFloat(100);
    set->fieldByName("NRO_CONT").setAsString("A1");
    set->fieldByName("VAL_ACUM").setAsFloat(40);
    set->post();
    ASSERT_TRUE(set->locate("COD_EMPR;COD_EMPL", key(1, 100)));
    EXPECT_EQ(set->fieldByName("VAL_ACUM").asInteger(), 40);
    // The filter text was kept while filtering was off. The view now has the untouched record with
    // 30 and the new one with 40, and nothing of the deleted record.
    set->setFiltered(true);
    EXPECT_EQ(walk(*set, "VAL_ACUM"), QStringList({"30", "40"}));
}

}  // namespace
