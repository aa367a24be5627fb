/*
 * Tests filter texts in two stages: parsing, which needs no data set, and checking against the
 * fields of an open one. The accepted texts are applied to a fresh five-row set and judged by the
 * records still visible. The refused ones are judged by their exact message and by the filter
 * staying as it was. On a closed set the second stage waits until filtering is switched on.
 */
#include <gtest/gtest.h>

#include "platform/data/filter_expression.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/data/record_set_fixture.h"

namespace {

// The second row holds quote characters, to be reached by doubling them in a constant, and the
// last has a negative amount for the signed constant.
std::unique_ptr<zx::ClientDataSet> sample() {
    return makeLines({{1, 100, "A1", 10},
                      {1, 100, "A 'x'", 20},
                      {1, 200, "B1", 30},
                      {2, 100, "a1", 40},
                      {1, 300, "C1", -5}});
}

// The selected records are listed in stored order, since a filter hides rows without sorting them.
struct FilterCase {
    const char* text;
    unsigned options;
    QStringList selected;  // NRO_CONT of the records that pass
};

// Some rows pin down rules that are easy to break. AND binds tighter than OR: "COD_EMPL = 100 or
// cod_empl = 200 and cod_empr = 2" keeps the three records with 100, where the opposite grouping
// would keep only "a1". NOT covers just the comparison after it unless parentheses widen it. Text
// is ordered by character code, so "a1" comes after 'B'. An empty text lets every record through.
TEST(FilterExpressionTest, SelectsTheRecordsOfTheText) {
    const unsigned ci = zx::FilterCaseInsensitive;
    const FilterCase cases[] = {
        {"COD_EMPL = 100", 0, {"A1", "A 'x'", "a1"}},
        {"cod_empl=100", 0, {"A1", "A 'x'", "a1"}},
        {"COD_EMPL <> 100", 0, {"B1", "C1"}},
        {"COD_EMPL > 100", 0, {"B1", "C1"}},
        {"COD_EMPL >= 200", 0, {"B1", "C1"}},
        {"COD_EMPL < 200", 0, {"A1", "A 'x'", "a1"}},
        {"VAL_ACUM <= -5", 0, {"C1"}},
        {"VAL_ACUM > 12.5", 0, {"A 'x'", "B1", "a1"}},
        {"NRO_CONT = 'A1'", 0, {"A1"}},
        {"NRO_CONT = 'A1'", ci, {"A1", "a1"}},
        {"NRO_CONT = 'A ''x'''", 0, {"A 'x'"}},
        {"NRO_CONT > 'B'", 0, {"B1", "a1", "C1"}},
        {"COD_EMPR = 1 AND COD_EMPL =100 AND NRO_CONT ='a1'", ci, {"A1"}},
        {"COD_EMPR = 2 OR COD_EMPL = 300", 0, {"a1", "C1"}},
        {"NOT COD_EMPR = 1", 0, {"a1"}},
        {"NOT (COD_EMPR = 1 AND COD_EMPL = 100)", 0, {"B1", "a1", "C1"}},
        {"(COD_EMPL = 100 OR COD_EMPL = 200) AND COD_EMPR = 1", 0, {"A1", "A 'x'", "B1"}},
        {"COD_EMPL = 100 or cod_empl = 200 and cod_empr = 2", 0, {"A1", "A 'x'", "a1"}},
        {" (cod_empr = 1) AND  (cod_empl = 100) AND (nro_cont = 'A1') ", 0, {"A1"}},
        {"COD_EMPL = '200'", 0, {"B1"}},
        {"[COD_EMPL] = 300", 0, {"C1"}},
        {"COD_EMPR = COD_EMPL", 0, {}},
        {"VAL_ACUM < COD_EMPL", 0, {"A1", "A 'x'", "B1", "a1", "C1"}},
        {"1 = 0", 0, {}},
        {"", 0, {"A1", "A 'x'", "B1", "a1", "C1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto set = sample();
        set->setFilterOptions(c.options);
        set->setFilter(c.text);
        set->setFiltered(true);
        EXPECT_EQ(set->recordCount(), c.selected.size());
        // The count alone could be right with the wrong rows, so the cursor also visits them.
        EXPECT_EQ(walk(*set, "NRO_CONT"), c.selected);
    }
}

TEST(FilterExpressionTest, NullNeverMatches) {
    auto set = makeLines({{1, 100, "A1", 10}});
    // Only COD_EMPL is filled in, so the contract and the amount of this record stay null.
    set->append();
    set->fieldByName("COD_EMPL").setAsFloat(100);
    set->post();
    // The first record fails all three texts by its own values, "A1" and 10. A count of 0
    // therefore shows that the null record fails too, even for <>, where null might be expected to
    // differ from anything.
    for (const char* text : {"NRO_CONT = ''", "NRO_CONT <> 'A1'", "VAL_ACUM <> 10"}) {
        SCOPED_TRACE(text);
        set->setFilter(text);
        set->setFiltered(true);
        EXPECT_EQ(set->recordCount(), 0);
        set->setFiltered(false);
    }
}

struct ErrorCase {
    const char* text;
    const char* message;
};

// Each message names what was expected and what stood there instead, so a parser change that
// shifts where an error is noticed shows up here. A closing parenthesis too many is reported as a
// bad ending, not as an unexpected operand.
TEST(FilterExpressionTest, RefusesTextThatDoesNotParse) {
    const ErrorCase cases[] = {
        {"COD_EMPL =", "Field name or constant expected but end of expression found"},
        {"COD_EMPL 100", "Comparison operator expected but '100' found"},
        {"(COD_EMPL = 1", "')' expected but end of expression found"},
        {"COD_EMPL = 1)", "Filter expression incorrectly terminated at ')'"},
        {"NRO_CONT = 'A1", "Unterminated string constant"},
        {"COD_EMPL = 1 AND", "Field name or constant expected but end of expression found"},
        {"COD_EMPL = 1 # 2", "Invalid filter expression character: '#'"},
        {"[COD_EMPL = 1", "Unterminated field name"},
        {"COD_EMPL = 1 OR NOT", "Field name or constant expected but end of expression found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            zx::FilterExpression::parse(c.text);
            // Records the failure but lets the loop go on to the remaining texts.
            ADD_FAILURE() << "parsed";
        } catch (const zx::DatabaseError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// These texts parse well; they fail only when names and constants are matched with the fields of
// the set. The quoted 'abc' is refused because COD_EMPL is a float, while '200' is accepted there
// as a number.
TEST(FilterExpressionTest, RefusesUnknownFieldsAndConstantsOfTheWrongKind) {
    const ErrorCase cases[] = {
        {"NO_SUCH = 1", "Field 'NO_SUCH' not found"},
        {"COD_EMPL = 'abc'",
         "Type mismatch in expression: 'abc' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto set = sample();
        try {
            set->setFilter(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const zx::DatabaseError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(set->filter(), "");
    }
}

TEST(FilterExpressionTest, FieldsAreCheckedWhenFilteringStartsOnAClosedSet) {
    zx::ClientDataSet set;
    set.setFilter("NO_SUCH = 1");  // no fields to check against yet
    set.addField(fieldDef("COD_EMPL", zx::FieldType::Float));
    set.createDataSet();
    // Creating the set does not check the stored text. Switching the filter on does, and when that
    // throws the switch must stay off.
    EXPECT_THROW(set.setFiltered(true), zx::DatabaseError);
    EXPECT_FALSE(set.filtered());
}

}  // namespace
