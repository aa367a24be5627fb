/*
 * Checks that locate and filters find the right records, in dataset order, however the dataset
 * looks them up. One test makes hundreds of pseudo-random changes and compares two forms of the
 * same condition. The others pin down the first match, padded fixed-length text, and key lists and
 * filters used again after the fields were rebuilt.
 */
#include <gtest/gtest.h>

#include "tests/platform/data/record_set_fixture.h"

namespace {

using zx::Value;

// The same condition as an indexed conjunction and as a text that is
// evaluated record by record; both must select the same records in the same
// order after any mix of inserts, edits and deletes.
QStringList selected(zx::Dataset& set, const QString& filter) {
    // The result is the record count followed by the VAL_ACUM of each record in order, so a wrong
    // count shows even when the walk is right. The filter goes off again at the end, so the edits
    // that follow work on all records.
    set.setFilter(filter);
    set.setFiltered(true);
    QStringList out = walk(set, "VAL_ACUM");
    out.prepend(QString::number(set.recordCount()));
    set.setFiltered(false);
    return out;
}

TEST(DatasetSearchTest, IndexAnswersAsTheScanDoes) {
    auto set = makeLines({});
    set->setFilterOptions(zx::FilterCaseInsensitive);
    const QStringList contracts{"a1", "A1", "b 'q'", "B 'Q'", "c", "ñu", "ÑU"};
    // The fixed seed gives the same steps on every run. The generator drops its low 16 bits, which
    // repeat after short periods, and relies on unsigned overflow wrapping round.
    unsigned seed = 7;
    auto random = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 600; ++step) {
        if (set->recordCount() > 0) {
            set->setRecNo(int(random(unsigned(set->recordCount()))) + 1);
        }
        // Of ten actions, 0 to 5 add a record (odd ones insert, even ones append), 6 and 7 edit,
        // and 8 and 9 delete. An empty set gets a record whatever the number. Additions outweigh
        // deletions three to one, so the set grows.
        const unsigned action = random(10);
        if (action < 6 || set->isEmpty()) {
            action % 2 ? set->insert() : set->append();
        } else if (action < 8) {
            set->edit();
        } else {
            set->deleteRecord();
            continue;
        }
        set->fieldByName("COD_EMPR").setAsInteger(int(random(2)) + 1);
        set->fieldByName("COD_EMPL").setAsFloat(double(random(3)) * 10);
        set->fieldByName("NRO_CONT").setAsString(contracts[qsizetype(random(7))]);
        // The step number is unique to each write, so VAL_ACUM tells apart records that agree in
        // all three key fields.
        set->fieldByName("VAL_ACUM").setAsFloat(step);
        set->post();
        if (step % 50 != 0) {
            continue;
        }
        for (int empr : {1, 2}) {
            for (const char* cont : {"A1", "b ''q''", "Ñu"}) {
                const QString tail =
                    QStringLiteral("COD_EMPR = %1 AND COD_EMPL =10 AND NRO_CONT ='%2'")
                        .arg(empr)
                        .arg(QString::fromUtf8(cont));
                SCOPED_TRACE(tail.toStdString());
                // The double negation keeps the meaning but is no longer a plain conjunction of
                // equalities, so the right side is the one scanned.
                EXPECT_EQ(selected(*set, tail), selected(*set, "NOT NOT (" + tail + ")"));
            }
        }
    }
    // Makes sure the comparisons did not run on a nearly empty set.
    EXPECT_GT(set->recordCount(), 100);
}

TEST(DatasetSearchTest, LocateFindsTheFirstMatchInDatasetOrder) {
    auto set = makeLines({{1, 5, "X", 1}, {1, 6, "X", 2}, {1, 5, "x", 3}});
    set->last();
    // The order by VAL_ACUM is now 1, 2, 4, 3. Once 1 is deleted, the first match must be 4,
    // although 3 was added earlier.
    set->insert();  // goes before the last record
    set->fieldByName("COD_EMPR").setAsInteger(1);
    set->fieldByName("COD_EMPL").setAsFloat(5);
    set->fieldByName("NRO_CONT").setAsString("X");
    set->fieldByName("VAL_ACUM").setAsFloat(4);
    set->post();
    set->first();
    const QList<Value> key{1, 5, "X"};
    ASSERT_TRUE(set->locate("COD_EMPR;COD_EMPL;NRO_CONT", key, zx::LocateCaseInsensitive));
    EXPECT_EQ(set->fieldByName("VAL_ACUM").asInteger(), 1);
    set->deleteRecord();
    ASSERT_TRUE(set->locate("COD_EMPR;COD_EMPL;NRO_CONT", key, zx::LocateCaseInsensitive));
    EXPECT_EQ(set->fieldByName("VAL_ACUM").asInteger(), 4);
    ASSERT_TRUE(set->locate("COD_EMPR;COD_EMPL;NRO_CONT", key, 0));
    EXPECT_EQ(set->fieldByName("VAL_ACUM").asInteger(), 4);
}

TEST(DatasetSearchTest, FixedLengthTextComparesWithoutPadding) {
    zx::ClientDataSet set;
    set.addField(fieldDef("COD_CARG", zx::FieldType::FixedChar, 6));
    set.createDataSet();
    set.append();
    set.field(0).setAsString("AB");
    set.post();
    EXPECT_EQ(set.field(0).asString(), "AB    ");
    EXPECT_TRUE(set.locate("cod_carg", "AB"));
    EXPECT_TRUE(set.locate("cod_carg", "AB    "));
    set.setFilter("COD_CARG = 'AB'");
    set.setFiltered(true);
    EXPECT_EQ(set.recordCount(), 1);
    // The filter is already on, so the new text takes effect at once. With OR it is not a single
    // conjunction, and the unpadded AB must match here too.
    set.setFilter("COD_CARG = 'AB' OR COD_CARG = 'ZZ'");
    EXPECT_EQ(set.recordCount(), 1);
}

}  // namespace

// A key field list or a filter met again is not worked out again, but one
// whose fields changed in between is.
TEST(DatasetSearchTest, KeyListsAndFiltersMetAgainFollowChangedFields) {
    zx::ClientDataSet set;
    const auto fill = [&set](std::initializer_list<const char*> names) {
        set.close();
        set.clearFields();
        for (const char* name : names) {
            set.addField(fieldDef(name, zx::FieldType::Integer));
        }
        set.createDataSet();
        for (int row = 1; row <= 3; ++row) {
            set.append();
            set.fieldByName("A").setAsInteger(row);
            set.fieldByName("B").setAsInteger(10 * row);
            set.post();
        }
    };
    struct Case {
        const char* name;
        std::initializer_list<const char*> fields;
    };
    // B stands at index 1, then 0, then 1 again, while A moves from 0 to 1 to 2. A field position
    // remembered from an earlier layout would read the wrong column.
    const Case cases[] = {{"A,B", {"A", "B"}}, {"B,A", {"B", "A"}}, {"C,B,A", {"C", "B", "A"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.fields);
        // The second pass repeats the same key list and filter text on unchanged fields.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(set.locate("B", 20));
            EXPECT_EQ(set.fieldByName("A").asInteger(), 2);
            // 2 is a value of A, not of B, so a search in the wrong column would find it.
            EXPECT_FALSE(set.locate("B", 2));
            set.setFiltered(false);
            set.setFilter("B = 30");
            set.setFiltered(true);
            ASSERT_EQ(set.recordCount(), 1);
            EXPECT_EQ(set.fieldByName("A").asInteger(), 3);
            set.setFiltered(false);
        }
    }
}
