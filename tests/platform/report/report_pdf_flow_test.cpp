// Each behaviour of a run, read back from the PDF: every word lands on the
// page the prepared pages put it on, nothing else is printed, and a one-word
// text starts where its cell places it.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "platform/report/pdf_export.h"
#include "platform/report/report.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

using testing::makeSlips;
using testing::SlipLayout;

// One word with its place in millimetres from the top left corner of the page. It is used both for
// words read from the PDF and for those expected from the prepared pages, so the two can be
// compared directly.
struct Word {
    QString text;
    double xMm = 0, yMm = 0;  // left edge and bottom (baseline plus the font's descent)
    double rightMm = 0;       // right edge; for a right-aligned text, its cell's inner edge
};

// Returns an empty text when the tool fails. pdfWords then finds no page, and the page count
// assertion in the test stops it.
QString bboxText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Gives one list of words per page, in page order. A page without words still gets an empty list,
// so the index stays in step with the prepared pages.
std::vector<std::vector<Word>> pdfWords(const QString& pdf) {
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)<"));
    std::vector<std::vector<Word>> pages;
    for (const QString& page : bboxText(pdf).split(QStringLiteral("<page "))) {
        // The piece before the first "<page " is the document's header and has no closing page
        // tag.
        if (!page.contains(QStringLiteral("</page>")))
            continue;
        std::vector<Word> words;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            auto m = it.next();
            const double toMm = 25.4 / 72;
            // The captures are 1 for xMin, 2 for xMax, 3 for yMax and 4 for the text, while Word
            // wants text, left, bottom, right; hence the order 4, 1, 3, 2.
            words.push_back({m.captured(4), m.captured(1).toDouble() * toMm,
                             m.captured(3).toDouble() * toMm, m.captured(2).toDouble() * toMm});
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

// Sorting makes the comparison independent of the order in which the tool reads the page, while
// repeated words still have to occur equally often.
QStringList sorted(QStringList words) {
    words.sort();
    return words;
}

// One run of the shared test: the number of lines in each slip, a change to the standard layout,
// and the page count that must come out.
struct PdfCase {
    const char* name;
    std::vector<int> lines;
    std::function<void(SlipLayout&)> setup;
    int pages;
};

class PdfFlow : public ::testing::TestWithParam<PdfCase> {};

TEST_P(PdfFlow, WordsLandWhereThePreparedPagesPutThem) {
    const PdfCase& c = GetParam();
    auto data = makeSlips(c.lines);
    SlipLayout layout(data);
    auto& end = layout.footer->addMemo(QStringLiteral("MmoFin"), 100, 1, 30, 4);
    end.setText(QStringLiteral("Fin[Slips.\"ID\"]"));
    end.setFont(8);
    // Right-aligned and centred: where it starts depends on the width measured.
    end.setAlignment(HAlign::Right, VAlign::Center);
    // The case changes the layout, and binds its events, before prepare() runs them.
    c.setup(layout);
    layout.report.prepare();
    const PreparedReport& out = layout.report.prepared();
    ASSERT_EQ(out.pageCount(), c.pages);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("flow.pdf"));
    exportPdf(out, file);
    const auto pdf = pdfWords(file);
    // Both page counts are asserted before the loop, because it indexes the prepared pages and the
    // PDF's pages with the same number.
    ASSERT_EQ(int(pdf.size()), c.pages);

    for (int p = 0; p < c.pages; ++p) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(p + 1).toStdString());
        QStringList expected, printed;
        std::vector<Word> placed;
        for (const DrawOp& op : out.page(p)->ops) {
            if (op.kind != DrawOp::Kind::Text || op.text.isEmpty())
                continue;
            // pdftotext reports single words, so a prepared text is cut at white space to match:
            // "Slip 1" becomes "Slip" and "1".
            expected << op.text.split(QRegularExpression(QStringLiteral("\\s+")),
                                      Qt::SkipEmptyParts);
            // A text with a space comes back as several words, and its origin would fit just the
            // first, so it takes part in the word comparison alone.
            if (op.direct && !op.text.contains(QLatin1Char(' '))) {
                // The bottom that the tool reports lies below the baseline by the font's descent,
                // so that is added to the text's origin.
                const double descent = QFontMetricsF(out.fonts.at(op.font)).descent();
                // A right edge of 0 marks a text that is not right-aligned and turns off the check
                // of its right edge below.
                placed.push_back(
                    {op.text, toMm(op.rect.left() + op.textOrigin.x()),
                     toMm(op.rect.top() + op.textOrigin.y() + descent),
                     op.hAlign == HAlign::Right ? toMm(op.rect.right() - kTextGapX) : 0});
            }
        }
        for (const Word& w : pdf[p])
            printed << w.text;
        // Equal lists mean that no word is missing from the page and that none was added.
        EXPECT_EQ(sorted(printed), sorted(expected));
        for (const Word& w : placed) {
            SCOPED_TRACE(w.text.toStdString());
            // The same word can stand several times on a page, so the height picks the one that is
            // meant. The 0.5 mm window is wider than the 0.1 mm allowed below, so a small shift is
            // reported as a distance and not as a missing word.
            auto hit = std::find_if(pdf[p].begin(), pdf[p].end(), [&](const Word& read) {
                return read.text == w.text && std::abs(read.yMm - w.yMm) < 0.5;
            });
            ASSERT_NE(hit, pdf[p].end());
            EXPECT_NEAR(hit->xMm, w.xMm, 0.1);
            EXPECT_NEAR(hit->yMm, w.yMm, 0.1);
            // The width measured is the width drawn.
            if (w.rightMm > 0) {
                EXPECT_NEAR(hit->rightMm, w.rightMm, 0.1);
            }
        }
    }
}

// Adds a child band with one text to the layout and hands it back. Linking it to a parent, or
// showing it from an event, is left to the caller.
Band& childWithText(SlipLayout& layout, const char* name, const char* text) {
    Band& band = layout.add(BandKind::Child, QString::fromLatin1(name), 5);
    band.addMemo(QString::fromLatin1(name) + QStringLiteral("Text"), 10, 0, 40, 5)
        .setText(QString::fromLatin1(text));
    return band;
}

// The last argument names each run after its case, so the names must be unique and made of
// characters that gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Behaviours, PdfFlow,
    ::testing::Values(
        PdfCase{"groupAroundLines", {2, 1}, [](SlipLayout&) {}, 1},
        PdfCase{"childVisibleHiddenReassigned",
                {3},
                [](SlipLayout& l) {
                    Band& shown = childWithText(l, "ChShown", "Visible");
                    Band& hidden = childWithText(l, "ChHidden", "Oculta");
                    Band& later = childWithText(l, "ChLater", "Reasignada");
                    hidden.setVisible(false);
                    l.group->setChild(&hidden);
                    l.detail->setChild(&shown);
                    l.detail->setOnAfterPrint(QStringLiteral("Swap"));
                    // The event runs during prepare(), after this setup function has returned.
                    // That works because "later" is itself a reference: the capture refers to the
                    // band in the layout, not to a local object.
                    l.report.bindEvent(QStringLiteral("Swap"), [&l, &later](ReportObject&) {
                        if (l.detail->line() == 2)
                            l.detail->setChild(&later);
                    });
                },
                1},
        PdfCase{"bandShownFromAnEvent",
                {3},
                [](SlipLayout& l) {
                    Band& extra = childWithText(l, "Extra", "Mostrada");
                    l.detail->setOnBeforePrint(QStringLiteral("Show"));
                    // The band is no one's child here; the second detail line asks for it by
                    // calling showBand before it prints.
                    l.report.bindEvent(QStringLiteral("Show"), [&l, &extra](ReportObject&) {
                        if (l.detail->line() == 2)
                            l.report.showBand(extra);
                    });
                },
                1},
        PdfCase{"growingCellPushesTheCellBelow",
                {1},
                [](SlipLayout& l) {
                    // Both the band and the upper cell are allowed to stretch. The lower cell has
                    // the same left edge and width and starts at 8 mm, under the 4 mm cell that
                    // grows.
                    l.group->setStretch(true);
                    auto& grower = l.group->addMemo(QStringLiteral("MmoGrow"), 110, 0, 30, 4);
                    grower.setText(QStringLiteral("Compañía de Servicios Generales Limitada"));
                    grower.setFont(8);
                    grower.setStretch(true);
                    auto& below = l.group->addMemo(QStringLiteral("MmoBelow"), 110, 8, 30, 4);
                    // Written without a space, so that the text stays one word and can have its
                    // position compared.
                    below.setText(QStringLiteral("NIT:900"));
                    below.setFont(8);
                },
                1},
        PdfCase{"overflowToTheNextPage", {70}, [](SlipLayout&) {}, 2},
        PdfCase{"newPageAtEveryPrint",
                {1, 2, 1},
                [](SlipLayout& l) { l.group->setStartNewPage(true); },
                3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::report
