// A voucher of at most three lines, scripted the way the pay-slip layouts
// script theirs: the slip header repeated from the line band's before-print,
// the line footer shown from its after-print with a blank footer as child,
// and an empty ruled filler for the missing lines.

#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

using testing::bandFlow;
using testing::findPrinted;
using testing::makeSlips;
using testing::SlipLayout;

constexpr int kLinesPerVoucher = 3;
// Filler height for each missing line: a voucher with one line of three gets (3 - 1) * 3.5 = 7 mm.
constexpr double kFillerMm = 3.5;

// The handlers share onVoucher and slipLines: the slip header resets them, each line's
// before-print counts, and the after-print and footer handlers decide from them what to show. They
// capture this, and one captures the slip data by reference, so neither may go away before the
// report has run.
struct VoucherLayout : SlipLayout {
    Band* footer1;
    Band* filler;
    Band* blankFooter;
    Band* message;
    int voucherNo = 1;
    // Lines on the current voucher, counting the one being printed. It reaches 4 only for a
    // moment, before the repeated header sets it back to 0.
    int onVoucher = 0;
    int slipLines = 0;

    explicit VoucherLayout(testing::SlipData& data) : SlipLayout(data) {
        Report& r = report;
        // A band of no height still counts as printed, so it appears in the flow and fires its
        // after-print event.
        footer1 = &add(BandKind::Footer, QStringLiteral("Footer1"), 0);
        detail->setFooter(footer1);
        filler = &add(BandKind::Child, QStringLiteral("Ch_Vacia"), 5);
        filler->setVisible(false);
        filler->addMemo(QStringLiteral("Mm_Vacia"), 0, 0, 79, 5).setFrame(FrameLeft | FrameRight);
        blankFooter = &add(BandKind::Child, QStringLiteral("Ch_Pie_Vacia"), 6);
        blankFooter->setVisible(false);
        message = &add(BandKind::Child, QStringLiteral("Ch_Obser"), 4);
        auto& number = group->addMemo(QStringLiteral("MmoNroComp"), 150, 0, 12, 5);
        number.setAlignment(HAlign::Right, VAlign::Center);

        r.onGetValue = [&data](const QString& name, Value& value) {
            if (name == "RegistrosDetalle")
                value = Value(data.lines->recordCount());
        };
        group->setOnBeforePrint(QStringLiteral("GrH_EmpleadoOnBeforePrint"));
        r.bindEvent(QStringLiteral("GrH_EmpleadoOnBeforePrint"), [this](ReportObject&) {
            slipLines = report.variable(QStringLiteral("RegistrosDetalle")).toInt();
            onVoucher = 0;
            // The filler stays the detail band's child after a short slip, so it must be hidden
            // again. With slips of 1 and 3 lines it would otherwise print after the second slip's
            // lines.
            filler->setVisible(false);
            report.memo(QStringLiteral("MmoNroComp")).setText(QString::number(voucherNo));
        });
        detail->setOnBeforePrint(QStringLiteral("DetailData1OnBeforePrint"));
        r.bindEvent(QStringLiteral("DetailData1OnBeforePrint"), [this](ReportObject&) {
            // On the fourth line the count becomes 4, showing the header runs its handler and
            // resets it to 0, and the second increment counts this line as the first of the new
            // voucher.
            if (++onVoucher > kLinesPerVoucher) {
                report.showBand(*group);
                ++onVoucher;
            }
        });
        detail->setOnAfterPrint(QStringLiteral("DetailData1OnAfterPrint"));
        r.bindEvent(QStringLiteral("DetailData1OnAfterPrint"), [this](ReportObject&) {
            // The last record is left out because the engine prints the detail's footer after it
            // anyway; showing it here too would print it twice.
            if (onVoucher >= kLinesPerVoucher && !detail->isLastRecord()) {
                report.showBand(*footer1);
            } else if (slipLines < kLinesPerVoucher && onVoucher == slipLines) {
                showFiller();
                detail->setChild(filler);
            }
        });
        footer1->setOnAfterPrint(QStringLiteral("Footer1OnAfterPrint"));
        r.bindEvent(QStringLiteral("Footer1OnAfterPrint"), [this](ReportObject&) {
            const bool continues = onVoucher == kLinesPerVoucher && !detail->isLastRecord();
            // Set at every footer, not only when the voucher continues: once attached, the blank
            // footer remains a child and would also print under the slip's last voucher.
            blankFooter->setVisible(continues);
            if (continues)
                footer1->setChild(blankFooter);
        });
        blankFooter->setOnAfterPrint(QStringLiteral("Ch_Pie_VaciaOnAfterPrint"));
        r.bindEvent(QStringLiteral("Ch_Pie_VaciaOnAfterPrint"),
                    [this](ReportObject&) { blankFooter->setChild(message); });
        footer->setOnBeforePrint(QStringLiteral("GroupFooter2OnBeforePrint"));
        r.bindEvent(QStringLiteral("GroupFooter2OnBeforePrint"), [this](ReportObject&) {
            // Covers the last voucher of a slip that needed several. For 4 lines, onVoucher is 1
            // here and the filler is 2 * 3.5 = 7 mm; slips shorter than a voucher already got
            // theirs after their last line.
            if (onVoucher < kLinesPerVoucher && slipLines > kLinesPerVoucher) {
                showFiller();
                report.showBand(*filler);
            }
        });
        footer->setOnAfterPrint(QStringLiteral("GroupFooter2OnAfterPrint"));
        r.bindEvent(QStringLiteral("GroupFooter2OnAfterPrint"), [this](ReportObject&) {
            footer->setChild(message);
            ++voucherNo;
        });
    }

    // Callers make sure onVoucher is below kLinesPerVoucher, so the height is positive. The cells
    // are resized with the band because the side rules are the frame of its memo.
    void showFiller() {
        filler->setVisible(true);
        const double height = fromMm((kLinesPerVoucher - onVoucher) * kFillerMm);
        filler->setHeight(height);
        for (const auto& cell : filler->cells())
            cell->setHeight(height);
    }
};

struct FlowCase {
    std::vector<int> lines;
    const char* flow;
    double fillerMm;  // height of the first filler printed, 0 for none
};

class VoucherFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(VoucherFlow, FollowsTheScriptedSteps) {
    const FlowCase& c = GetParam();
    auto data = makeSlips(c.lines);
    VoucherLayout layout(data);
    layout.report.prepare();
    QString flow = bandFlow(layout.report.prepared());
    flow.replace(QStringLiteral("MasterData1 "), QString());
    flow.replace(QStringLiteral("DetailData1"), QStringLiteral("D"));
    EXPECT_EQ(flow, c.flow);
    const PrintedBand* filler = findPrinted(layout.report.prepared(), "Ch_Vacia");
    if (c.fillerMm == 0) {
        EXPECT_EQ(filler, nullptr);
    } else {
        ASSERT_NE(filler, nullptr);
        EXPECT_NEAR(toMm(filler->height), c.fillerMm, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slips, VoucherFlow,
    ::testing::Values(
        FlowCase{{2}, "GH D D Ch_Vacia Footer1 GF Ch_Obser", 3.5},
        FlowCase{{3}, "GH D D D Footer1 GF Ch_Obser", 0},
        FlowCase{
            {4}, "GH D D D Footer1 Ch_Pie_Vacia Ch_Obser GH D Footer1 Ch_Vacia GF Ch_Obser", 7},
        FlowCase{{6}, "GH D D D Footer1 Ch_Pie_Vacia Ch_Obser GH D D D Footer1 GF Ch_Obser", 0},
        FlowCase{{1, 3}, "GH D Ch_Vacia Footer1 GF Ch_Obser GH D D D Footer1 GF Ch_Obser", 7}));

// The number rises only after the group footer, so vouchers of one slip share it: 4, 1 and 7 lines
// make 2, 1 and 3 vouchers.
TEST(VoucherFlow, EveryVoucherOfASlipBearsItsNumber) {
    auto data = makeSlips({4, 1, 7});
    VoucherLayout layout(data);
    layout.report.prepare();
    QStringList numbers;
    for (const DrawOp& op : layout.report.prepared().page(0)->ops) {
        // Picks out the number cell by its place and width: it is 12 mm wide and starts 150 mm
        // into the header, to which the page margin is added.
        if (op.kind == DrawOp::Kind::Text && op.rect.left() > fromMm(150) &&
            op.rect.width() < fromMm(13))
            numbers << op.text;
    }
    EXPECT_EQ(numbers.join(' '), "1 1 2 3 3 3");
}

}  // namespace
}  // namespace zx::report
