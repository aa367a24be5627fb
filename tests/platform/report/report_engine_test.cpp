/*
 * Runs whole reports from the slip fixture through Report::prepare and checks the pages that come
 * out: which bands print, in what order, at what height and with which cells. A test changes the
 * layout or binds events by name, prepares, then reads the result through bandFlow, findPrinted
 * and findText. Positions are turned from report units into millimetres before they are compared.
 * The expected numbers come from the fixture: a top margin of 5 mm, a master band of no height, a
 * 10 mm group header, 4 mm lines and a 6 mm group footer.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "platform/report/report.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

using testing::bandFlow;
using testing::findPrinted;
using testing::makeSlips;
using testing::SlipLayout;

// Absorbs rounding between report units and millimetres, and is still well under the 1 mm of the
// lowest band with a height used here.
constexpr double kTolMm = 0.1;

double mm(double units) {
    return toMm(units);
}

// Compares the whole text as printed, after fields and expressions are filled in, and returns the
// first match in drawing order. Null means the text is not on the page, which some tests expect.
// The pointer leads into page.ops, so it must not be used after the pages are dropped or prepared
// again.
const DrawOp* findText(const PreparedPage& page, const QString& text) {
    for (const DrawOp& op : page.ops) {
        if (op.kind == DrawOp::Kind::Text && op.text == text)
            return &op;
    }
    return nullptr;
}

TEST(ReportRun, GroupHeaderAndFooterWrapTheLinesOfEachMasterRecord) {
    auto data = makeSlips({2, 1});
    SlipLayout layout(data);
    // Header1 and Footer1 have no height: they show up in the band flow but leave the positions
    // below unchanged.
    Band& header = layout.add(BandKind::Header, QStringLiteral("Header1"), 0);
    Band& footer = layout.add(BandKind::Footer, QStringLiteral("Footer1"), 0);
    layout.detail->setHeader(&header);
    layout.detail->setFooter(&footer);
    layout.report.prepare();

    const PreparedReport& out = layout.report.prepared();
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_EQ(bandFlow(out),
              "MasterData1 GH Header1 DetailData1 DetailData1 Footer1 GF "
              "MasterData1 GH Header1 DetailData1 Footer1 GF");
    // The occurrence counts through the whole report, not within a group, so DetailData1 number 2
    // is the one line of slip 2. Slip 1 runs 5 + 10 = 15 for its first line, 19 for the second, 23
    // for the footer and 29 for the next header, whose line then starts at 39.
    struct Expected {
        const char* band;
        int occurrence;
        double topMm;
    } expected[] = {
        {"GH", 0, 5},  {"DetailData1", 0, 15}, {"DetailData1", 1, 19}, {"GF", 0, 23},
        {"GH", 1, 29}, {"DetailData1", 2, 39}, {"GF", 1, 43},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(QStringLiteral("%1 #%2").arg(e.band).arg(e.occurrence).toStdString());
        const PrintedBand* band = findPrinted(out, e.band, e.occurrence);
        ASSERT_NE(band, nullptr);
        EXPECT_NEAR(mm(band->top), e.topMm, kTolMm);
    }
    // The line text sits in its cell at the left margin.
    const DrawOp* line = findText(*out.page(0), "L2.1");
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(mm(line->rect.left()), 10, kTolMm);
    EXPECT_NEAR(mm(line->rect.top()), 39, kTolMm);
    EXPECT_NEAR(mm(line->rect.width()), 79, kTolMm);
    EXPECT_EQ(line->frame, FrameLeft | FrameRight);
    // The header cell holds an expression on the slip's name. Finding "Slip 2" shows that it was
    // worked out for the second record.
    ASSERT_NE(findText(*out.page(0), "Slip 2"), nullptr);
}

// The group is opened by the first line of a slip, not by the slip itself. Slip 2 has no lines, so
// its master band prints with neither GH nor GF, which gives two MasterData1 in a row.
TEST(ReportRun, MasterRecordWithoutLinesPrintsNoGroup) {
    auto data = makeSlips({1, 0, 1});
    SlipLayout layout(data);
    layout.report.prepare();
    EXPECT_EQ(bandFlow(layout.report.prepared()),
              "MasterData1 GH DetailData1 GF MasterData1 MasterData1 GH DetailData1 GF");
}

TEST(ReportRun, BeforePrintRunsBeforeTheCellsAreFilledAndAfterPrintBeforeTheChild) {
    auto data = makeSlips({2});
    SlipLayout layout(data);
    Report& rep = layout.report;
    Band& child = layout.add(BandKind::Child, QStringLiteral("Ch_Line"), 2);
    layout.detail->setChild(&child);
    auto& count = layout.group->addMemo(QStringLiteral("MmoCount"), 120, 0, 20, 5);
    QStringList log;
    int n = 0;
    // A band holds just the name of its handler, and bindEvent ties that name to a function. Both
    // halves are needed before prepare.
    layout.group->setOnBeforePrint(QStringLiteral("GHOnBeforePrint"));
    layout.detail->setOnBeforePrint(QStringLiteral("DetailOnBeforePrint"));
    layout.detail->setOnAfterPrint(QStringLiteral("DetailOnAfterPrint"));
    child.setOnBeforePrint(QStringLiteral("ChildOnBeforePrint"));
    rep.bindEvent(QStringLiteral("GHOnBeforePrint"), [&](ReportObject& sender) {
        log << sender.name() + ".before";
        // The text is set while the event runs, so finding "No. 1" on the page shows that the
        // cells are filled afterwards.
        count.setText(QStringLiteral("No. %1").arg(++n));
    });
    rep.bindEvent(QStringLiteral("DetailOnBeforePrint"), [&](ReportObject& sender) {
        // The cast holds because this name is set on the detail band alone. Its line() counts from
        // 1.
        auto& band = static_cast<Band&>(sender);
        log << QStringLiteral("D%1.before%2").arg(band.line()).arg(band.isLastRecord() ? "!" : "");
        rep.memo(QStringLiteral("MemoText")).setVisible(band.line() != 2);
    });
    rep.bindEvent(QStringLiteral("DetailOnAfterPrint"), [&](ReportObject&) {
        log << QStringLiteral("D.after@%1").arg(rep.prepared().page(0)->bands.size());
    });
    rep.bindEvent(QStringLiteral("ChildOnBeforePrint"), [&](ReportObject&) { log << "child"; });
    rep.prepare();

    // After-print runs once the line is placed and before its child.
    EXPECT_EQ(log.join(' '), "GH.before D1.before D.after@3 child D2.before! D.after@5 child");
    const PreparedPage& page = *rep.prepared().page(0);
    EXPECT_NE(findText(page, "No. 1"), nullptr);
    EXPECT_NE(findText(page, "L1.1"), nullptr);
    EXPECT_EQ(findText(page, "L1.2"), nullptr);  // hidden by the before-print event
    EXPECT_EQ(bandFlow(rep.prepared()),
              "MasterData1 GH DetailData1 Ch_Line DetailData1 Ch_Line GF");
}

// One way of wiring two child bands to the detail band. The setup runs before prepare and flow is
// the band order it has to give. A child band that no band links to does not print, so ChB is
// missing wherever it stays unlinked.
struct ChildCase {
    const char* name;
    std::function<void(Report&, Band& detail, Band& a, Band& b)> setup;
    const char* flow;
};

class ChildBands : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildBands, PrintDirectlyUnderTheirParentOnlyWhileVisible) {
    const ChildCase& c = GetParam();
    auto data = makeSlips({1});
    SlipLayout layout(data);
    Band& a = layout.add(BandKind::Child, QStringLiteral("ChA"), 3);
    Band& b = layout.add(BandKind::Child, QStringLiteral("ChB"), 2);
    c.setup(layout.report, *layout.detail, a, b);
    layout.report.prepare();
    EXPECT_EQ(bandFlow(layout.report.prepared()), c.flow);
    // Cases that do not print ChA skip the position check. In the others ChA hangs straight on the
    // line band, so its top has to meet the bottom of that band.
    if (const PrintedBand* child = findPrinted(layout.report.prepared(), "ChA")) {
        const PrintedBand* parent = findPrinted(layout.report.prepared(), "DetailData1");
        EXPECT_NEAR(mm(child->top), mm(parent->top + parent->height), kTolMm);
    }
}

// The cases differ in when a link or a visibility changes. Handlers bound in a setup run later,
// during prepare. Their captures refer to the bands themselves, which live as long as the layout.
INSTANTIATE_TEST_SUITE_P(
    Children, ChildBands,
    ::testing::Values(ChildCase{"visible", [](Report&, Band& d, Band& a, Band&) { d.setChild(&a); },
                                "MasterData1 GH DetailData1 ChA GF"},
                      ChildCase{"hidden",
                                [](Report&, Band& d, Band& a, Band&) {
                                    d.setChild(&a);
                                    a.setVisible(false);
                                },
                                "MasterData1 GH DetailData1 GF"},
                      ChildCase{"chain",
                                [](Report&, Band& d, Band& a, Band& b) {
                                    d.setChild(&a);
                                    a.setChild(&b);
                                },
                                "MasterData1 GH DetailData1 ChA ChB GF"},
                      ChildCase{"hiddenLinkOfChain",
                                [](Report&, Band& d, Band& a, Band& b) {
                                    d.setChild(&a);
                                    a.setChild(&b);
                                    // ChB is visible itself but is reached through ChA, so a
                                    // hidden link ends the chain.
                                    a.setVisible(false);
                                },
                                "MasterData1 GH DetailData1 GF"},
                      ChildCase{"parentHidden",
                                [](Report& r, Band& d, Band& a, Band&) {
                                    d.setChild(&a);
                                    // Visibility is read after the before-print event, so a band
                                    // can drop itself from the current print. Its child goes with
                                    // it, while the group header and footer still print.
                                    d.setOnBeforePrint("Hide");
                                    r.bindEvent("Hide",
                                                [&d](ReportObject&) { d.setVisible(false); });
                                },
                                "MasterData1 GH GF"},
                      ChildCase{"madeVisibleAfterPrint",
                                [](Report& r, Band& d, Band& a, Band&) {
                                    d.setChild(&a);
                                    a.setVisible(false);
                                    // The child's visibility is read after its parent's
                                    // after-print event, so that event can still bring the child
                                    // in.
                                    d.setOnAfterPrint("Show");
                                    r.bindEvent("Show",
                                                [&a](ReportObject&) { a.setVisible(true); });
                                },
                                "MasterData1 GH DetailData1 ChA GF"},
                      ChildCase{"reassignedAfterPrint",
                                [](Report& r, Band& d, Band& a, Band& b) {
                                    d.setChild(&b);
                                    // The link itself is also followed only after after-print: ChB
                                    // is linked when the line starts, but ChA prints.
                                    d.setOnAfterPrint("Swap");
                                    r.bindEvent("Swap",
                                                [&d, &a](ReportObject&) { d.setChild(&a); });
                                },
                                "MasterData1 GH DetailData1 ChA GF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportRun, ShownBandPrintsAtOnceWithItsEventsAndChildren) {
    auto data = makeSlips({3});
    SlipLayout layout(data);
    Report& rep = layout.report;
    // No band links to Extra, so it gets on the page through showBand alone, and brings its own
    // child along.
    Band& extra = layout.add(BandKind::Child, QStringLiteral("Extra"), 7);
    Band& extraChild = layout.add(BandKind::Child, QStringLiteral("ExtraChild"), 1);
    extra.setChild(&extraChild);
    auto& text = extra.addMemo(QStringLiteral("MmoExtra"), 0, 0, 50, 5);
    extra.setOnBeforePrint(QStringLiteral("ExtraOnBeforePrint"));
    rep.bindEvent(QStringLiteral("ExtraOnBeforePrint"),
                  [&](ReportObject&) { text.setText(QStringLiteral("shown")); });
    layout.detail->setOnBeforePrint(QStringLiteral("DetailData1OnBeforePrint"));
    rep.bindEvent(QStringLiteral("DetailData1OnBeforePrint"), [&](ReportObject& sender) {
        if (static_cast<Band&>(sender).line() == 2)
            rep.showBand(extra);
    });
    rep.prepare();

    const PreparedReport& out = rep.prepared();
    EXPECT_EQ(bandFlow(out),
              "MasterData1 GH DetailData1 Extra ExtraChild DetailData1 DetailData1 GF");
    EXPECT_NEAR(mm(findPrinted(out, "Extra")->top), 19, kTolMm);
    EXPECT_NEAR(mm(findPrinted(out, "DetailData1", 1)->top), 27, kTolMm);
    // The cell has to move with its band. A position worked out before the event ran would still
    // give 19.
    const DrawOp* line2 = findText(*out.page(0), "L1.2");
    ASSERT_NE(line2, nullptr);
    EXPECT_NEAR(mm(line2->rect.top()), 27, kTolMm);
    EXPECT_NE(findText(*out.page(0), "shown"), nullptr);
    EXPECT_THROW(rep.showBand(extra), Error);  // outside a run
}

// A shift mode with a design position for the lower cell, and whether that cell is expected to go
// down when the one above it grows.
struct GrowCase {
    const char* name;
    ShiftMode mode;
    double belowTopMm;  // design top of the cell under the growing one
    bool moves;
};

class GrowingCells : public ::testing::TestWithParam<GrowCase> {};

TEST_P(GrowingCells, PushCellsBelowThemAndGrowTheBand) {
    const GrowCase& c = GetParam();
    auto data = makeSlips({1});
    SlipLayout layout(data);
    layout.group->setStretch(true);
    auto& grower = layout.group->addMemo(QStringLiteral("MmoGrow"), 0, 0, 30, 4);
    // Too long for one line of a 30 mm cell in 9 point bold, so the cell has to grow beyond its 4
    // mm.
    grower.setText(QStringLiteral("Compañía de Servicios Generales Limitada"));
    grower.setFont(9, true);
    grower.setStretch(true);
    auto& below = layout.group->addMemo(QStringLiteral("MmoBelow"), 0, c.belowTopMm, 30, 4);
    below.setText(QStringLiteral("NIT: 900"));
    below.setShiftMode(c.mode);
    // Has the same design top as MmoBelow but stands at x 120, clear of the grower, which ends at
    // 30.
    auto& aside = layout.group->addMemo(QStringLiteral("MmoAside"), 120, c.belowTopMm, 30, 4);
    aside.setText(QStringLiteral("aside"));
    layout.report.prepare();

    const PreparedPage& page = *layout.report.prepared().page(0);
    const DrawOp* grown = findText(page, "Compañía de Servicios Generales Limitada");
    const DrawOp* moved = findText(page, "NIT: 900");
    const DrawOp* still = findText(page, "aside");
    ASSERT_TRUE(grown && moved && still);
    // The growth depends on the font of the machine, so it is measured from the printed cell and
    // used in the expected positions instead of a fixed number.
    const double growthMm = mm(grown->rect.height()) - 4;
    EXPECT_GT(growthMm, 0.5);
    // The 5 is the top margin: the master band above has no height, so the group header starts
    // right there.
    const double expectedTop = 5 + c.belowTopMm + (c.moves ? growthMm : 0);
    EXPECT_NEAR(mm(moved->rect.top()), expectedTop, kTolMm);
    EXPECT_NEAR(mm(still->rect.top()), 5 + c.belowTopMm, kTolMm);  // not under the grower
    const PrintedBand* group = findPrinted(layout.report.prepared(), "GH");
    // The band keeps its 10 mm unless a cell reaches lower. In the notReached case the lower cell
    // ends at 40 + 4 = 44, so the band becomes 44 mm high and the first line moves down to 49.
    const double tallest = std::max(mm(grown->rect.bottom()), mm(moved->rect.bottom())) - 5;
    EXPECT_NEAR(mm(group->height), std::max(10.0, tallest), kTolMm);
    EXPECT_NEAR(mm(findPrinted(layout.report.prepared(), "DetailData1")->top),
                5 + std::max(10.0, tallest), kTolMm);
}

// In the overlapped case the lower cell starts 1 mm under the grower. Once reached, it moves by
// the whole growth, not just by the part that overlaps. At 40 mm the grower does not get that far
// and the cell stays.
INSTANTIATE_TEST_SUITE_P(
    Shift, GrowingCells,
    ::testing::Values(GrowCase{"always", ShiftMode::Always, 8, true},
                      GrowCase{"overlapped", ShiftMode::WhenOverlapped, 5, true},
                      GrowCase{"notReached", ShiftMode::WhenOverlapped, 40, false},
                      GrowCase{"never", ShiftMode::Never, 8, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportRun, BandThatNoLongerFitsMovesToTheNextPage) {
    auto data = makeSlips({70});
    SlipLayout layout(data);
    layout.report.prepare();
    const PreparedReport& out = layout.report.prepared();
    ASSERT_EQ(out.pageCount(), 2);
    // 269 mm between the margins: the header (10) and 64 lines of 4 mm fit.
    int lines = 0;
    for (const PrintedBand& band : out.page(0)->bands)
        lines += band.name == "DetailData1";
    EXPECT_EQ(lines, 64);
    // The last line starts at 15 + 63 * 4 = 267 and ends at 271. The bottom margin begins at 274,
    // and the 3 mm between are too few for another line.
    EXPECT_NEAR(mm(out.page(0)->bands.back().top), 15 + 63 * 4, kTolMm);
    // The page opens with a line, so the group header is not printed again when its group runs on.
    EXPECT_EQ(out.page(1)->bands.front().name, "DetailData1");
    EXPECT_NEAR(mm(out.page(1)->bands.front().top), 5, kTolMm);
    const DrawOp* first = findText(*out.page(1), "L1.65");
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(mm(first->rect.top()), 5, kTolMm);
    EXPECT_NEAR(mm(out.page(1)->size.height()), 279, kTolMm);
    // Slip 1 has 70 - 64 = 6 lines left for this page, and the footer follows them at 29.
    EXPECT_NEAR(mm(findPrinted(out, "GF")->top), 5 + 6 * 4, kTolMm);
}

TEST(ReportRun, BandStartingANewPageAtEveryPrint) {
    auto data = makeSlips({1, 2, 1});
    SlipLayout layout(data);
    // The first header must not leave an empty page before it, or the report would have 4 pages
    // instead of 3.
    layout.group->setStartNewPage(true);
    layout.report.prepare();
    const PreparedReport& out = layout.report.prepared();
    ASSERT_EQ(out.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        int page = -1;
        // Here p is the occurrence of the header, and page receives the number of the page it was
        // found on.
        const PrintedBand* group = findPrinted(out, "GH", p, &page);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(page, p);  // the first on the first page
        EXPECT_NEAR(mm(group->top), 5, kTolMm);
    }
    EXPECT_NE(findText(*out.page(1), "L2.2"), nullptr);
}

TEST(ReportRun, PageEventRunsOnceAtTheStartAndPreviousPagesCanBeKept) {
    auto data = makeSlips({1});
    SlipLayout layout(data);
    int runs = 0;
    layout.report.page().setOnBeforePrint(QStringLiteral("Page1OnBeforePrint"));
    layout.report.bindEvent(QStringLiteral("Page1OnBeforePrint"), [&](ReportObject&) { ++runs; });
    layout.report.prepare();
    // With false the page of the first run is kept and the new one added after it, giving 2. The
    // plain call below drops both and leaves just its own page.
    layout.report.prepare(false);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(layout.report.prepared().pageCount(), 2);
    layout.report.prepare();
    EXPECT_EQ(layout.report.prepared().pageCount(), 1);
}

TEST(ReportRun, FailureInAnEventEndsTheRunAndDropsThePages) {
    auto data = makeSlips({3});
    SlipLayout layout(data);
    layout.detail->setOnAfterPrint(QStringLiteral("Boom"));
    layout.report.bindEvent(QStringLiteral("Boom"), [](ReportObject& sender) {
        if (static_cast<Band&>(sender).line() == 2)
            throw Error(QStringLiteral("falla del evento"));
    });
    try {
        layout.report.prepare();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "falla del evento");
    }
    // The error reaches the caller of prepare, and no half-made page is left to be shown or
    // exported.
    EXPECT_EQ(layout.report.prepared().pageCount(), 0);
    // The report can run again once the cause is gone.
    layout.report.bindEvent(QStringLiteral("Boom"), [](ReportObject&) {});
    // Binding the same name again has replaced the throwing handler, or this run would fail too.
    layout.report.prepare();
    EXPECT_EQ(layout.report.prepared().pageCount(), 1);
}

TEST(ReportRun, UnboundEventOrUnknownLinkIsAClearError) {
    auto data = makeSlips({1});
    SlipLayout layout(data);
    layout.group->setOnBeforePrint(QStringLiteral("GrH_EmpleadoOnBeforePrint"));
    EXPECT_THROW(layout.report.prepare(), Error);
    // Clears the name that made the first run fail, so the second error can only come from the
    // link. "Nada" was not registered with addDatasetLink.
    layout.group->setOnBeforePrint({});
    layout.detail->setDataLink(QStringLiteral("Nada"));
    EXPECT_THROW(layout.report.prepare(), Error);
}

TEST(ReportRun, PictureIsFittedCentredAndStoredOnce) {
    auto data = makeSlips({1, 1, 1});
    const QByteArray logo = testing::pngImage(200, 100);
    // Gives each slip the same image bytes. The loop leaves the record set at its end, so the run
    // has to go back to the first slip by itself to print all three.
    for (data.slips->first(); !data.slips->eof(); data.slips->next()) {
        data.slips->edit();
        data.slips->fieldByName(QStringLiteral("LOGO")).setValue(Value(logo));
        data.slips->post();
    }
    SlipLayout layout(data);
    auto& picture = layout.group->addPicture(QStringLiteral("Picture1"), 0, 1.06, 35, 21);
    picture.setDataField(QStringLiteral("Slips"), QStringLiteral("LOGO"));
    // The picture reaches down to 1.06 + 21 = 22.06 mm, more than the 10 mm the fixture gives this
    // band. Each slip now takes 25 + 4 + 6 = 35 mm, so all three fit on the first page.
    layout.group->setHeightMm(25);
    layout.report.prepare();
    const PreparedReport& out = layout.report.prepared();
    // Equal pictures share one stored image, however many ops draw it: here three ops and one
    // image.
    ASSERT_EQ(out.images.size(), 1u);
    int images = 0;
    for (const DrawOp& op : out.page(0)->ops) {
        if (op.kind != DrawOp::Kind::Image)
            continue;
        ++images;
        // The scale is the smaller of 35 / 200 and 21 / 100, that is 0.175, which gives 35 by
        // 17.5.
        EXPECT_NEAR(mm(op.rect.width()), 35, kTolMm);  // 2:1 into 35 x 21
        EXPECT_NEAR(mm(op.rect.height()), 17.5, kTolMm);
        EXPECT_NEAR(mm(op.rect.center().x()), 10 + 17.5, kTolMm);
    }
    EXPECT_EQ(images, 3);
}

}  // namespace
}  // namespace zx::report
