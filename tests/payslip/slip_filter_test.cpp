/*
 * Checks that the line set CdsReporteD is filtered to the lines of the slip that is current in
 * CdsReporte. Each test starts from the same six lines, adds slips, moves the slip cursor, then
 * compares the filter text, the concept codes that pass it, or both. Adding a slip does not by
 * itself renew the filter: a move does, or a direct call of CdsReporteAfterScroll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "payslip/data_module.h"

namespace {

class SlipFilterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        module = std::make_unique<TDtmNmPlinz>();
        // Lines first, as the preparation leaves them: several slips' lines.
        addLine(1, 5, "C1", 100);
        addLine(1, 5, "C1", 101);
        addLine(1, 5, "C 2", 102);
        addLine(1, 5, "O'Brien", 103);
        addLine(1, 7, "C1", 104);
        addLine(2, 5, "C1", 105);
    }

    // The employee comes as a zx::Value, not a number, so that a test can post a slip whose code
    // is null.
    void addSlip(int empresa, const zx::Value& empleado, const QString& contrato) {
        module->CdsReporte->insert();
        module->CdsReporteCOD_EMPR->setAsInteger(empresa);
        module->CdsReporteCOD_EMPL->setValue(empleado);
        module->CdsReporteNRO_CONT->setAsString(contrato);
        module->CdsReporte->post();
    }

    void addLine(int empresa, double empleado, const QString& contrato, int concepto) {
        module->CdsReporteD->insert();
        module->CdsReporteDCOD_EMPR->setAsInteger(empresa);
        module->CdsReporteDCOD_EMPL->setAsFloat(empleado);
        module->CdsReporteDNRO_CONT->setAsString(contrato);
        module->CdsReporteDCOD_CONC->setAsInteger(concepto);
        module->CdsReporteD->post();
    }

    // Makes a slip current the way the report's master band does.
    void select(int empresa, double empleado, const QString& contrato) {
        // The values must stand in the order of the field names. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(module->CdsReporte->locate(
            QStringLiteral("COD_EMPR;COD_EMPL;NRO_CONT"),
            zx::Value(
                QList<zx::Value>{zx::Value(empresa), zx::Value(empleado), zx::Value(contrato)}),
            zx::LocateCaseInsensitive));
    }

    // Lines are inserted at the current position, so they come back sorted
    // here to compare sets of lines.
    QList<int> lineConcepts() {
        QList<int> concepts;
        // Walks only the lines that pass the current filter and leaves the line cursor at the end.
        for (module->CdsReporteD->first(); !module->CdsReporteD->eof();
             module->CdsReporteD->next()) {
            concepts.append(module->CdsReporteDCOD_CONC->asInteger());
        }
        std::sort(concepts.begin(), concepts.end());
        return concepts;
    }

    std::unique_ptr<TDtmNmPlinz> module;
};

TEST_F(SlipFilterTest, CurrentSlipFiltersItsLinesWithTheStatedText) {
    addSlip(1, zx::Value(5.0), QStringLiteral("C1"));
    select(1, 5, QStringLiteral("C1"));
    EXPECT_TRUE(module->CdsReporteD->filtered());
    // The text is compared exactly, uneven blanks included; employee 5.0 must appear as 5.
    EXPECT_EQ(module->CdsReporteD->filter(),
              QStringLiteral("COD_EMPR = 1 AND COD_EMPL =5 AND NRO_CONT ='C1'"));
    EXPECT_EQ(module->CdsReporteD->filterOptions(), unsigned(zx::FilterCaseInsensitive));
    EXPECT_EQ(lineConcepts(), (QList<int>{100, 101}));
    // recordCount counts the filtered lines, 2 of the 6 added.
    EXPECT_EQ(module->CdsReporteD->recordCount(), 2);
}

TEST_F(SlipFilterTest, ContractsWithBlanksQuotesOrOtherCaseSelectTheirOwnLines) {
    const struct {
        const char* contrato;
        QList<int> concepts;
    } cases[] = {
        {"C 2", {102}},
        {"O'Brien", {103}},
        {"o'brien", {103}},
        {"c1", {100, 101}},
    };
    // The apostrophe in O'Brien is also the quote mark of the filter text, so it must not end the
    // contract's literal early.
    addSlip(1, zx::Value(5.0), QStringLiteral("C 2"));
    addSlip(1, zx::Value(5.0), QStringLiteral("O'Brien"));
    addSlip(1, zx::Value(5.0), QStringLiteral("C1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contrato);
        select(1, 5, QString::fromLatin1(c.contrato));
        EXPECT_EQ(lineConcepts(), c.concepts);
    }
}

TEST_F(SlipFilterTest, NewSlipRecordLeavesTheFilterOfThePreviousSlip) {
    addSlip(1, zx::Value(5.0), QStringLiteral("C1"));
    select(1, 5, QStringLiteral("C1"));
    const QString before = module->CdsReporteD->filter();
    addSlip(1, zx::Value(7.0), QStringLiteral("C1"));
    EXPECT_EQ(module->CdsReporteD->filter(), before);
    EXPECT_EQ(lineConcepts(), (QList<int>{100, 101}));
}

// Employee codes of 0 and below are codes like any other: such a slip shows
// its own lines, never those of the slip current before it. Only a record
// whose code is still empty (one being inserted) leaves the filter alone.
TEST_F(SlipFilterTest, SlipOfEmployeeZeroOrBelowShowsItsOwnLines) {
    const struct {
        const char* what;
        zx::Value empleado;
        const char* filter;  // empty: the one before stays
        QList<int> concepts;
    } cases[] = {
        {"zero", zx::Value(0.0), "COD_EMPR = 1 AND COD_EMPL =0 AND NRO_CONT ='X'", {200}},
        {"negative", zx::Value(-3.0), "COD_EMPR = 1 AND COD_EMPL =-3 AND NRO_CONT ='X'", {201}},
        {"empty", zx::Value::null(), "", {100, 101}},
    };
    addLine(1, 0, "X", 200);
    addLine(1, -3, "X", 201);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round first sets the filter of employee 5, which gives the null case a known filter
        // to keep.
        addSlip(1, zx::Value(5.0), QStringLiteral("C1"));
        select(1, 5, QStringLiteral("C1"));
        const QString before = module->CdsReporteD->filter();
        addSlip(1, c.empleado, QStringLiteral("X"));  // stays current once posted
        ASSERT_EQ(module->CdsReporteNRO_CONT->asString(), QStringLiteral("X"));
        module->CdsReporteAfterScroll(*module->CdsReporte);
        EXPECT_TRUE(module->CdsReporteD->filtered());
        EXPECT_EQ(module->CdsReporteD->filter().toStdString(),
                  *c.filter ? c.filter : before.toStdString());
        EXPECT_EQ(lineConcepts(), c.concepts);
        // Without this the next round would add a second slip with the key 1, 5, C1.
        module->CdsReporte->emptyDataSet();
    }
}

TEST_F(SlipFilterTest, EmptyingTheSlipsKeepsTheLastFilter) {
    addSlip(1, zx::Value(7.0), QStringLiteral("C1"));
    select(1, 7, QStringLiteral("C1"));
    module->CdsReporte->emptyDataSet();
    module->CdsReporteAfterScroll(*module->CdsReporte);
    EXPECT_TRUE(module->CdsReporteD->filtered());
    EXPECT_EQ(module->CdsReporteD->filter(),
              QStringLiteral("COD_EMPR = 1 AND COD_EMPL =7 AND NRO_CONT ='C1'"));
    EXPECT_EQ(lineConcepts(), (QList<int>{104}));
}

TEST_F(SlipFilterTest, EveryFirstAndNextMoveFollowsTheSlip) {
    addSlip(1, zx::Value(5.0), QStringLiteral("C1"));
    addSlip(1, zx::Value(7.0), QStringLiteral("C1"));
    addSlip(2, zx::Value(5.0), QStringLiteral("C1"));
    QList<int> counts;
    for (module->CdsReporte->first(); !module->CdsReporte->eof(); module->CdsReporte->next()) {
        counts.append(module->CdsReporteD->recordCount());
    }
    EXPECT_EQ(counts.size(), 3);
    // Slips need not come in the order they were added, so the counts are sorted: 2 lines for
    // employee 5 of company 1, and 1 for each other slip. A filter stuck on one slip would give
    // three equal counts.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (QList<int>{1, 1, 2}));
}

}  // namespace
