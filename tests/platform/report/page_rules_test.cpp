/*
 * Checks how mergeRules joins rules and how finishPage turns the frames and line ops of a page
 * into one list of rules. The first tests build their rules or ops by hand, run the function and
 * compare the result as sorted text, so the order in which the rules come out does not matter. The
 * last one prepares a whole report from the slip fixture, to see that a normal run leaves its
 * pages finished.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <bit>
#include <vector>

#include "platform/report/page_rules.h"
#include "platform/report/report.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

// Writes a rule as x1,y1-x2,y2/width, so rule(0, 0, 20, 0) reads "0,0-20,0/1" with the default
// pen. Numbers keep up to six significant digits, so an offset of 0.004 would still show.
QString describe(const Rule& rule) {
    return QStringLiteral("%1,%2-%3,%4/%5")
        .arg(rule.line.x1())
        .arg(rule.line.y1())
        .arg(rule.line.x2())
        .arg(rule.line.y2())
        .arg(rule.width);
}

QStringList describe(const std::vector<Rule>& rules) {
    QStringList out;
    for (const Rule& rule : rules)
        out << describe(rule);
    // This is text order, not page order. An expected list that is not sorted first has to be
    // written in that same order.
    out.sort();
    return out;
}

Rule rule(double x1, double y1, double x2, double y2, double width = kRuleWidth) {
    return {QLineF(x1, y1, x2, y2), width};
}

// The hundredth-of-a-unit case also fixes the result's position: the second rule lies at y 0.004,
// yet the joined rule has to read y 0. A gap of 0.5 is already too wide to join.
TEST(RuleMerging, JoinsOnlyTouchingOrOverlappingCollinearRulesOfOnePen) {
    struct Case {
        const char* name;
        std::vector<Rule> in;
        QStringList out;
    } cases[] = {
        {"touching", {rule(0, 0, 10, 0), rule(10, 0, 20, 0)}, {"0,0-20,0/1"}},
        {"touching, out of order and reversed",
         {rule(30, 5, 20, 5), rule(0, 5, 10, 5), rule(10, 5, 20, 5)},
         {"0,5-30,5/1"}},
        {"overlapping", {rule(0, 0, 12, 0), rule(8, 0, 20, 0)}, {"0,0-20,0/1"}},
        {"one inside the other", {rule(0, 0, 20, 0), rule(5, 0, 15, 0)}, {"0,0-20,0/1"}},
        {"the same side of two cells", {rule(4, 0, 4, 10), rule(4, 0, 4, 10)}, {"4,0-4,10/1"}},
        {"vertical, touching", {rule(4, 0, 4, 10), rule(4, 10, 4, 25)}, {"4,0-4,25/1"}},
        {"touching within a hundredth of a unit",
         {rule(0, 0, 10, 0), rule(10.004, 0.004, 20, 0.004)},
         {"0,0-20,0/1"}},
        {"gapped", {rule(0, 0, 10, 0), rule(10.5, 0, 20, 0)}, {"0,0-10,0/1", "10.5,0-20,0/1"}},
        {"different pen",
         {rule(0, 0, 10, 0), rule(10, 0, 20, 0, 2)},
         {"0,0-10,0/1", "10,0-20,0/2"}},
        {"parallel", {rule(0, 0, 10, 0), rule(0, 1, 10, 1)}, {"0,0-10,0/1", "0,1-10,1/1"}},
        {"perpendicular", {rule(0, 0, 10, 0), rule(10, 0, 10, 10)}, {"0,0-10,0/1", "10,0-10,10/1"}},
        {"diagonal, kept as they are",
         {rule(0, 0, 10, 10), rule(10, 10, 20, 20)},
         {"0,0-10,10/1", "10,10-20,20/1"}},
        {"a run broken by a gap, joined on both sides",
         {rule(0, 0, 5, 0), rule(5, 0, 10, 0), rule(12, 0, 15, 0), rule(15, 0, 20, 0)},
         {"0,0-10,0/1", "12,0-20,0/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected = c.out;
        expected.sort();
        EXPECT_EQ(describe(mergeRules(c.in)), expected);
    }
}

DrawOp box(QRectF rect, unsigned frame) {
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.rect = rect;
    op.frame = quint8(frame);
    return op;
}

TEST(RuleMerging, AFinishedRowOfBoxesIsDrawnAsItsLongLinesAndKeepsItsFrames) {
    PreparedPage page;
    // Three boxes side by side, each with all four sides, and a rule under them.
    for (int i = 0; i < 3; ++i)
        page.ops.push_back(box(QRectF(10 + 20 * i, 10, 20, 5), FrameAll));
    DrawOp line;
    line.kind = DrawOp::Kind::Line;
    // A line op holds its two ends as the corners of its rect, so a horizontal one has no height.
    line.rect = QRectF(QPointF(10, 20), QPointF(70, 20));
    page.ops.push_back(line);
    finishPage(page);
    EXPECT_TRUE(page.finished);
    EXPECT_EQ(describe(page.rules),
              QStringList({"10,10-10,15/1", "10,10-70,10/1", "10,15-70,15/1", "10,20-70,20/1",
                           "30,10-30,15/1", "50,10-50,15/1", "70,10-70,15/1"}));
    // The cells keep their sides for the exports that draw cell borders.
    for (const DrawOp& op : page.ops) {
        // Zero means that no side is left for the op itself to draw: all of them went into
        // page.rules.
        EXPECT_EQ(op.ownRules, 0);
        if (op.kind == DrawOp::Kind::Text) {
            EXPECT_EQ(op.frame, FrameAll);
        }
    }
    // Finishing again changes nothing.
    finishPage(page);
    EXPECT_EQ(page.rules.size(), 7u);
}

TEST(RuleMerging, ARuleAnImageDrawnLaterCoversKeepsItsPlace) {
    PreparedPage page;
    page.ops.push_back(box(QRectF(0, 0, 50, 10), FrameLeft | FrameTop));
    DrawOp image;
    image.kind = DrawOp::Kind::Image;
    // The image spans x 20 to 60 and y -5 to 5. The top side of the first box runs along y 0 from
    // x 0 to 50 and so passes under it, while the left side at x 0 stays clear.
    image.rect = QRectF(20, -5, 40, 10);  // over the top side, not the left one
    image.image = 0;
    page.ops.push_back(image);
    page.ops.push_back(box(QRectF(0, 0, 50, 10), FrameRight));  // drawn over the image
    finishPage(page);
    // The covered side stays with its op and is absent from page.rules. Joined into the page's
    // rules it would lose its place below the image.
    EXPECT_EQ(page.ops[0].ownRules, FrameTop);
    EXPECT_EQ(page.ops[2].ownRules, 0);
    EXPECT_EQ(describe(page.rules), QStringList({"0,0-0,10/1", "50,0-50,10/1"}));
}

TEST(RuleMerging, EveryPageOfARunIsFinishedWithItsRulesJoined) {
    // The first page takes 64 lines of slip 1. The second takes its last 6 and the 3 of slip 2, so
    // it has 18 sides but only 4 long rules, two for each slip.
    auto data = testing::makeSlips({70, 3});
    testing::SlipLayout layout(data);
    layout.report.prepare();
    const PreparedReport& out = layout.report.prepared();
    ASSERT_EQ(out.pageCount(), 2);
    for (int p = 0; p < out.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const auto page = out.page(p);
        EXPECT_TRUE(page->finished);
        int sides = 0;
        for (const DrawOp& op : page->ops)
            sides += std::popcount(unsigned(op.frame));
        // The lines' left and right sides make two long rules per slip on the page.
        EXPECT_GT(sides, 10);
        EXPECT_LE(page->rules.size(), 4u);
    }
}

}  // namespace
}  // namespace zx::report
