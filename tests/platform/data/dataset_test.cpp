/*
 * Exercises a data set's cursor, filter, bookmarks, key search, record editing and events on a
 * small in-memory table. Each test builds its own set, so nothing carries over from one to the
 * next. Tests that call sample() start on record 1 of the same five rows, and their expected
 * numbers can be read off that list. Record numbers count from 1 and follow the filtered view
 * rather than the stored rows, while valueAt() counts rows and fields from 0.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/runtime/exceptions.h"
#include "tests/platform/data/record_set_fixture.h"

namespace {

using zx::Value;

// The tests refer to these rows by position, so their order matters. "A1" and "a1" differ only in
// case, which the case options of locate depend on. COD_EMPL 100 sits in records 1, 2 and 4, so a
// filter on it has to skip a stored row.
std::unique_ptr<zx::ClientDataSet> sample() {
    return makeLines({{1, 100, "A1", 10},
                      {1, 100, "A2", 20},
                      {1, 200, "B1", 30},
                      {2, 100, "a1", 40},
                      {1, 300, "C1", 50}});
}

TEST(DatasetTest, WalksWithCursorFlags) {
    auto set = sample();
    EXPECT_TRUE(set->bof());
    EXPECT_FALSE(set->eof());
    EXPECT_EQ(set->recNo(), 1);
    EXPECT_EQ(set->recordCount(), 5);
    // walk() ends when next() finds no sixth record: eof turns true but the cursor keeps its
    // place.
    EXPECT_EQ(walk(*set, "VAL_ACUM"), QStringList({"10", "20", "30", "40", "50"}));
    EXPECT_TRUE(set->eof());
    EXPECT_EQ(set->recNo(), 5);  // stays on the last record
    set->next();
    EXPECT_EQ(set->recNo(), 5);
    // Moving back from record 5 to 4 also clears eof.
    set->prior();
    EXPECT_EQ(set->recNo(), 4);
    EXPECT_FALSE(set->eof());
    set->last();
    EXPECT_TRUE(set->eof());
    EXPECT_EQ(set->fieldByName("VAL_ACUM").asInteger(), 50);
    set->first();
    // prior() on the first record sets bof and leaves recNo at 1, the mirror of next() at the end.
    set->prior();
    EXPECT_TRUE(set->bof());
    EXPECT_EQ(set->recNo(), 1);
    set->setRecNo(3);
    EXPECT_EQ(set->fieldByName("NRO_CONT").asString(), "B1");
}

TEST(DatasetTest, EmptySetIsAtBothEnds) {
    auto set = makeLines({});
    EXPECT_TRUE(set->bof());
    EXPECT_TRUE(set->eof());
    EXPECT_TRUE(set->isEmpty());
    // Record numbers start at 1, so 0 means there is no current record. Reading a field is still
    // allowed then and gives null, whereas deleting throws.
    EXPECT_EQ(set->recNo(), 0);
    EXPECT_TRUE(set->fieldByName("COD_EMPL").isNull());
    EXPECT_THROW(set->deleteRecord(), zx::DatabaseError);
}

TEST(DatasetTest, CursorFollowsTheFilter) {
    auto set = sample();
    set->setFilter("COD_EMPL = 100");
    EXPECT_EQ(set->recordCount(), 5);  // filtering still off
    set->setFiltered(true);
    EXPECT_EQ(set->recordCount(), 3);
    EXPECT_EQ(set->recNo(), 1);
    EXPECT_EQ(walk(*set, "NRO_CONT"), QStringList({"A1", "A2", "a1"}));
    set->setRecNo(2);
    EXPECT_EQ(set->fieldByName("NRO_CONT").asString(), "A2");
    // Row 2 counted from 0 is the third filtered row, "a1", and field 3 is VAL_ACUM, hence 40.
    // Unfiltered, the same call would give 30 from "B1".
    EXPECT_EQ(set->valueAt(2, 3).toInt(), 40);
    EXPECT_TRUE(set->valueAt(3, 3).isNull());  // beyond the filtered rows
    // With filtering on, a new filter text takes effect at once, without another
    // setFiltered(true).
    set->setFilter("COD_EMPL = 999");
    EXPECT_TRUE(set->isEmpty());
    EXPECT_TRUE(set->eof());
    set->setFiltered(false);
    EXPECT_EQ(set->recordCount(), 5);
}

TEST(DatasetTest, BadFilterChangesNothing) {
    auto set = sample();
    set->setFilter("COD_EMPL = 200");
    set->setFiltered(true);
    // The four texts fail for different reasons: a missing operand, an unknown field, a constant
    // that is no number and an open parenthesis. After each one the old filter must still be in
    // force, which leaves only "B1".
    for (const char* text : {"COD_EMPL = ", "NO_FIELD = 1", "COD_EMPL = 'x'", "(COD_EMPL = 1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(set->setFilter(text), zx::DatabaseError);
        EXPECT_EQ(set->filter(), "COD_EMPL = 200");
        EXPECT_EQ(set->recordCount(), 1);
    }
}

TEST(DatasetTest, BookmarksSurviveFilterAndInserts) {
    auto set = sample();
    set->setRecNo(3);
    const auto mark = set->bookmark();
    set->first();
    // The new record goes in ahead of record 1, so "B1" moves from 3 to 4. The bookmark has to
    // follow the record, not its number.
    set->insert();
    set->fieldByName("COD_EMPL").setAsFloat(1);
    set->post();
    set->gotoBookmark(mark);
    EXPECT_EQ(set->fieldByName("NRO_CONT").asString(), "B1");
    EXPECT_EQ(set->recNo(), 4);
    set->setFilter("COD_EMPL = 100");
    set->setFiltered(true);
    // "B1" has COD_EMPL 200 and is filtered out. It still exists in the set, but a bookmark is
    // valid only while its record is in view.
    EXPECT_FALSE(set->bookmarkValid(mark));
    EXPECT_THROW(set->gotoBookmark(mark), zx::DatabaseError);
}

// One search and the record it should land on. Several field names are joined by semicolons and
// take a list with one value for each; a single field takes a plain value. Options 0 asks for an
// exact match in which case counts.
struct LocateCase {
    const char* name;
    const char* fields;
    Value values;
    unsigned options;
    int recNo;  // 0: not found
};

TEST(DatasetTest, LocatesOnKeyFields) {
    const LocateCase cases[] = {
        {"one field", "NRO_CONT", Value("B1"), 0, 3},
        {"three fields", "COD_EMPR;COD_EMPL;NRO_CONT", Value(QList<Value>{1, 100.0, "A2"}), 0, 2},
        {"field names in any case", "cod_empr;cod_empl", Value(QList<Value>{2, 100}), 0, 4},
        {"case counts", "COD_EMPR;NRO_CONT", Value(QList<Value>{2, "A1"}), 0, 0},
        {"case ignored", "COD_EMPR;NRO_CONT", Value(QList<Value>{2, "A1"}),
         zx::LocateCaseInsensitive, 4},
        {"numbers by value", "COD_EMPL", Value(300), 0, 5},
        {"number given as text", "COD_EMPL", Value("200"), 0, 3},
        {"partial key", "NRO_CONT", Value("C"), zx::LocatePartialKey, 5},
        {"partial key off", "NRO_CONT", Value("C"), 0, 0},
        {"missing", "COD_EMPL", Value(999), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = sample();
        // Starting on record 2 makes a miss recognisable: a search that fell back to the first
        // record would report 1.
        set->setRecNo(2);
        const bool found = set->locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.recNo != 0);
        EXPECT_EQ(set->recNo(), c.recNo ? c.recNo : 2);  // a miss stays put
    }
}

TEST(DatasetTest, LocateKeepsUpWithPostsAndFilter) {
    auto set = sample();
    ASSERT_TRUE(set->locate("COD_EMPL;NRO_CONT", QList<Value>{200, "B1"}));
    // The edited field is part of the key just searched. After the post the old key must miss and
    // the new one must hit, so whatever locate keeps between calls has to follow the change.
    set->edit();
    set->fieldByName("NRO_CONT").setAsString("B9");
    set->post();
    EXPECT_FALSE(set->locate("COD_EMPL;NRO_CONT", QList<Value>{200, "B1"}));
    EXPECT_TRUE(set->locate("COD_EMPL;NRO_CONT", QList<Value>{200, "B9"}));
    set->setFilter("COD_EMPR = 2");
    set->setFiltered(true);
    EXPECT_FALSE(set->locate("COD_EMPL;NRO_CONT", QList<Value>{200, "B9"}));  // filtered out
    EXPECT_TRUE(set->locate("NRO_CONT", "a1"));
}

TEST(DatasetTest, LocateRefusesBadKeys) {
    auto set = sample();
    EXPECT_THROW(set->locate("COD_EMPL;NO_FIELD", QList<Value>{1, 2}), zx::DatabaseError);
    // Two fields need two values; a lone value throws instead of being matched against the first
    // field. The refused calls leave the cursor on record 1.
    EXPECT_THROW(set->locate("COD_EMPL;NRO_CONT", Value(1)), zx::DatabaseError);
    EXPECT_EQ(set->recNo(), 1);
}

TEST(DatasetTest, InsertGoesBeforeTheCurrentRecord) {
    auto set = sample();
    set->setRecNo(3);
    set->insert();
    EXPECT_EQ(set->state(), zx::DatasetState::Insert);
    set->fieldByName("NRO_CONT").setAsString("NEW");
    set->fieldByName("COD_EMPL").setAsFloat(100);
    set->post();
    // The new record takes number 3 and "B1" moves on to 4.
    EXPECT_EQ(set->recNo(), 3);
    EXPECT_EQ(set->fieldByName("NRO_CONT").asString(), "NEW");
    EXPECT_EQ(walk(*set, "NRO_CONT"), QStringList({"A1", "A2", "NEW", "B1", "a1", "C1"}));

    // Under a filter: the record keeps its place among the others, and one
    // posted outside the filter leaves the view.
    set->setFilter("COD_EMPL = 100");
    set->setFiltered(true);
    // The view is now "A1", "A2", "NEW", "a1". Inserting at 3 puts "IN" before "NEW" both in the
    // view and in the stored order.
    set->setRecNo(3);  // "NEW"
    set->insert();
    set->fieldByName("NRO_CONT").setAsString("IN");
    set->fieldByName("COD_EMPL").setAsFloat(100);
    set->post();
    EXPECT_EQ(walk(*set, "NRO_CONT"), QStringList({"A1", "A2", "IN", "NEW", "a1"}));
    set->setRecNo(4);
    set->insert();
    set->fieldByName("NRO_CONT").setAsString("OUT");
    // 555 fails the filter, so the posted record drops out of view and the cursor lands on "NEW",
    // the record it was inserted before. With the filter off it shows up between "IN" and "NEW".
    set->fieldByName("COD_EMPL").setAsFloat(555);
    set->post();
    EXPECT_EQ(set->fieldByName("NRO_CONT").asString(), "NEW");
    EXPECT_EQ(set->recordCount(), 5);
    set->setFiltered(false);
    EXPECT_EQ(walk(*set, "NRO_CONT"),
              QStringList({"A1", "A2", "IN", "OUT", "NEW", "B1", "a1", "C1"}));
    set->append();
    set->fieldByName("NRO_CONT").setAsString("END");
    set->post();
    // Eight records were stored before, and append() adds after the last one wherever the cursor
    // stands.
    EXPECT_EQ(set->recNo(), 9);
}

TEST(DatasetTest, WritingNeedsEditOrInsert) {
    auto set = sample();
    EXPECT_THROW(set->fieldByName("NRO_CONT").setAsString("x"), zx::DatabaseError);
    set->edit();
    set->fieldByName("NRO_CONT").setAsString("changed");
    set->cancel();
    EXPECT_EQ(set->fieldByName("NRO_CONT").asString(), "A1");
    set->insert();
    // Cancelling an insert removes the pending record and returns to the one that was current
    // before.
    set->cancel();
    EXPECT_EQ(set->recordCount(), 5);
    EXPECT_EQ(set->recNo(), 1);
}

TEST(DatasetTest, DeleteMovesToTheNextRecord) {
    auto set = sample();
    set->setRecNo(2);
    set->deleteRecord();
    EXPECT_EQ(set->fieldByName("NRO_CONT").asString(), "B1");
    set->last();
    // "C1" has no successor, so the cursor falls back to the record before it, "a1".
    set->deleteRecord();
    EXPECT_EQ(set->fieldByName("NRO_CONT").asString(), "a1");
    EXPECT_EQ(set->recordCount(), 3);
    EXPECT_FALSE(set->locate("NRO_CONT", "C1"));
}

TEST(DatasetTest, AfterScrollRunsOnEveryMoveOntoARecord) {
    auto set = sample();
    QStringList seen;
    // The handler reads a field through the set it is given, so the cursor must already stand on
    // the new record when the event runs.
    set->afterScroll = [&](zx::Dataset& ds) { seen << ds.fieldByName("NRO_CONT").asString(); };
    set->first();
    set->next();
    set->prior();
    set->prior();  // at the start: no move
    ASSERT_TRUE(set->locate("NRO_CONT", "C1"));
    EXPECT_FALSE(set->locate("NRO_CONT", "none"));
    set->next();  // at the end: no move
    set->insert();
    // first() reports "A1" although the cursor was already there. The failed locate and the two
    // moves past an end add nothing. The closing empty text comes from insert(), whose new record
    // has no contents yet.
    EXPECT_EQ(seen, QStringList({"A1", "A2", "A1", "C1", ""}));
}

TEST(DatasetTest, DisabledControlsHearNothingUntilEnabled) {
    auto set = sample();
    QSignalSpy moved(set.get(), &zx::Dataset::currentChanged);
    QSignalSpy changed(set.get(), &zx::Dataset::dataChanged);
    set->disableControls();
    // Disabling is counted: two calls need two enableControls() calls, and the first of them must
    // stay silent.
    set->disableControls();
    for (set->first(); !set->eof(); set->next()) {
    }
    set->enableControls();
    EXPECT_EQ(moved.count(), 0);
    set->enableControls();
    // The whole loop is reported as one move, sent when the last disable is undone.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_FALSE(set->controlsDisabled());
    // The loop left the cursor at the end, so next() goes nowhere and only prior() adds a signal,
    // making two.
    set->next();
    set->prior();
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(changed.count(), 0);
}

TEST(DatasetTest, OpenRunsItsEventsInOrder) {
    zx::ClientDataSet set;
    set.addField(fieldDef("A", zx::FieldType::Integer));
    QStringList events;
    set.beforeOpen = [&](zx::Dataset&) { events << "beforeOpen"; };
    set.afterOpen = [&](zx::Dataset&) { events << "afterOpen"; };
    set.beforeClose = [&](zx::Dataset&) { events << "beforeClose"; };
    // Creating the set also opens it, which is why both open events run without an explicit open
    // call.
    set.createDataSet();
    set.close();
    EXPECT_EQ(events, QStringList({"beforeOpen", "afterOpen", "beforeClose"}));
    // Once closed, moving the cursor throws, yet asking for the count is allowed and gives 0.
    EXPECT_THROW(set.first(), zx::DatabaseError);
    EXPECT_EQ(set.recordCount(), 0);
}

}  // namespace
