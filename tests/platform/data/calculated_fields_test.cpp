/*
 * Counts how often a dataset runs its calculated-field handler and checks what the handler may do.
 * A fixture fills an in-memory dataset with the numbers 0, 1, 2 and so on, installs a handler that
 * doubles them, and opens the set. The tests then move, read single cells, post, locate and
 * filter, and compare the call count or the doubled values.
 */
#include <gtest/gtest.h>

#include "platform/data/dataset.h"
#include "tests/platform/data/record_set_fixture.h"

namespace {

// Records handed over on open, as a provider dataset receives them.
class MemorySet : public zx::Dataset {
  public:
    std::vector<zx::Record> source;

  protected:
    void openData() override { setRows(source); }
};

struct CalcFixture {
    MemorySet set;
    int calls = 0;

    explicit CalcFixture(int rows) {
        set.addField(fieldDef("VALOR", zx::FieldType::Integer));
        set.addField(fieldDef("DtfDoble", zx::FieldType::Integer, 0, zx::FieldKind::Calculated));
        for (int i = 0; i < rows; ++i) {
            // The record holds VALOR alone. The calculated column gets its value from the handler,
            // which has to be in place before open because opening already runs it once.
            set.source.push_back({zx::Value(i)});
        }
        set.onCalcFields = [this](zx::Dataset& ds) {
            ++calls;
            ds.fieldByName("DtfDoble").setAsInteger(ds.fieldByName("VALOR").asInteger() * 2);
        };
        set.open();
    }
};

TEST(CalculatedFieldsTest, OpeningComputesOnlyTheCurrentRecord) {
    CalcFixture f(10000);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.set.fieldByName("DtfDoble").asInteger(), 0);
    EXPECT_EQ(f.set.recordCount(), 10000);
}

TEST(CalculatedFieldsTest, GridReadsComputeOneRowOnceUntilItChanges) {
    CalcFixture f(10000);
    EXPECT_EQ(f.set.valueAt(5000, 0).toInt(), 5000);
    EXPECT_EQ(f.calls, 1);  // data fields need no handler
    EXPECT_EQ(f.set.valueAt(5000, 1).toInt(), 10000);
    EXPECT_EQ(f.set.valueAt(5000, 1).toInt(), 10000);
    EXPECT_EQ(f.calls, 2);
    EXPECT_EQ(f.set.recNo(), 1);  // the cursor did not move

    // Record numbers start at 1 and valueAt rows at 0, so record 5001 is the row 5000 read above.
    f.set.setRecNo(5001);
    f.set.edit();
    f.set.fieldByName("VALOR").setAsInteger(7);
    f.set.post();
    const int before = f.calls;
    EXPECT_EQ(f.set.valueAt(5000, 1).toInt(), 14);
    EXPECT_EQ(f.calls, before);  // worked out again when the record was posted
}

TEST(CalculatedFieldsTest, EveryMoveComputesTheNewCurrentRecord) {
    CalcFixture f(3);
    f.set.next();
    f.set.next();
    EXPECT_EQ(f.set.fieldByName("DtfDoble").asInteger(), 4);
    f.set.prior();
    // One call on opening and one for each of the three moves.
    EXPECT_EQ(f.calls, 4);
    EXPECT_EQ(f.set.state(), zx::DatasetState::Browse);
}

TEST(CalculatedFieldsTest, HandlerCannotWriteDataFields) {
    CalcFixture f(3);
    f.set.onCalcFields = [](zx::Dataset& ds) { ds.fieldByName("VALOR").setAsInteger(1); };
    EXPECT_ANY_THROW(f.set.next());
    EXPECT_EQ(f.set.state(), zx::DatasetState::Browse);
    // The move itself stands: the cursor is on the second record although the handler threw.
    EXPECT_EQ(f.set.recNo(), 2);
}

TEST(CalculatedFieldsTest, FilterAndLocateOnACalculatedField) {
    CalcFixture f(100);
    ASSERT_TRUE(f.set.locate("DtfDoble", 84));
    EXPECT_EQ(f.set.fieldByName("VALOR").asInteger(), 42);
    f.set.setFilter("DtfDoble >= 190");
    f.set.setFiltered(true);
    // The doubles run from 0 to 198, and 190, 192, 194, 196 and 198 pass.
    EXPECT_EQ(f.set.recordCount(), 5);
}

}  // namespace
