// The engine's rule for texts in cells: whole lines only, vertical alignment
// only for texts that fit, pad blanks left out, and a huge text laid out no
// further than its cell shows.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include "platform/report/report.h"
#include "platform/report/text_layout.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

using testing::makeSlips;
using testing::SlipLayout;

struct CellCase {
    const char* name;
    double widthMm, heightMm;
    double pt;
    bool bold;
    HAlign h;
    VAlign v;
    const char* text;
    const char* shown;  // what the cell shows
    VAlign laidOut;     // the vertical alignment it is drawn with
    bool direct;
};

class CellTexts : public ::testing::TestWithParam<CellCase> {};

const DrawOp* opOf(const PreparedPage& page, const QRectF& box) {
    for (const DrawOp& op : page.ops) {
        if (op.kind == DrawOp::Kind::Text && qAbs(op.rect.left() - box.left()) < 0.01 &&
            qAbs(op.rect.top() - box.top()) < 0.01)
            return &op;
    }
    return nullptr;
}

// A cell at 100 mm from the left margin of the slip header (10 mm tall).
const DrawOp* prepareCell(SlipLayout& layout, const CellCase& c, bool stretch = false) {
    auto& memo = layout.group->addMemo(QStringLiteral("MmoCelda"), 100, 0, c.widthMm, c.heightMm);
    memo.setText(QString::fromUtf8(c.text));
    memo.setFont(c.pt, c.bold);
    memo.setAlignment(c.h, c.v);
    memo.setStretch(stretch);
    memo.setExpressionsAllowed(false);
    layout.report.prepare();
    return opOf(*layout.report.prepared().page(0),
                QRectF(fromMm(110), fromMm(5), fromMm(c.widthMm), fromMm(c.heightMm)));
}

TEST_P(CellTexts, ShowOnlyWholeLinesAndAlignOnlyWhatFits) {
    const CellCase& c = GetParam();
    auto data = makeSlips({1});
    SlipLayout layout(data);
    const DrawOp* op = prepareCell(layout, c);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->text.toStdString(), c.shown);
    EXPECT_EQ(int(op->vAlign), int(c.laidOut));
    EXPECT_EQ(op->direct, c.direct);
    EXPECT_NEAR(toMm(op->rect.height()), c.heightMm, 0.01) << "a fixed cell keeps its height";
    // Every line shown lies inside the cell, but for the first line of a cell
    // that holds less than one.
    const QFont& font = layout.report.prepared().fonts[op->font];
    QTextLayout laid;
    const CellText text =
        layoutCellText(laid, op->text, font, textArea(op->rect).width(), op->hAlign, op->wrap);
    const double needed = text.lines * lineHeightOf(font) + 2 * kTextGapY;
    if (text.lines > 1) {
        EXPECT_LE(needed, op->rect.height() + 0.5);
    }
}

constexpr auto L = HAlign::Left;
constexpr auto C = HAlign::Center;
constexpr auto J = HAlign::Justify;
constexpr auto Top = VAlign::Top;
constexpr auto Mid = VAlign::Center;

INSTANTIATE_TEST_SUITE_P(
    Rule, CellTexts,
    ::testing::Values(
        CellCase{"oneLineCentred", 40, 4, 8, false, L, Mid, "BANCO DE BOGOTÁ", "BANCO DE BOGOTÁ",
                 Mid, true},
        CellCase{"twoLinesInAOneLineCell", 20, 4, 8, false, L, Mid, "Consignado en", "Consignado",
                 Top, false},
        CellCase{"longBankName", 73, 4, 8, false, L, Mid,
                 "CORPORACIÓN DE AHORRO Y VIVIENDA COLPATRIA - OFICINA PRINCIPAL CENTRO",
                 "CORPORACIÓN DE AHORRO Y VIVIENDA", Top, false},
        CellCase{"threeLinesThatFit", 30, 12, 8, false, C, Mid, "uno dos tres cuatro cinco seis",
                 "uno dos tres cuatro cinco seis", Mid, false},
        CellCase{"messageOfManyLines", 60, 10.43, 8, false, J, Top,
                 "Recuerde actualizar sus datos personales en la oficina de personal antes "
                 "del último día hábil del mes para que su pago no se retrase.",
                 "Recuerde actualizar sus datos personales en la oficina de personal antes del "
                 "último día hábil del mes para que su pago no se",
                 Top, false},
        CellCase{"cellLowerThanALine", 40, 2, 8, false, L, Mid, "una linea\ny otra", "una linea",
                 Top, false},
        CellCase{"padBlanksDropped", 60, 4, 8, true, C, Mid, "   OPERARIO DE PRODUCCIÓN      ",
                 "OPERARIO DE PRODUCCIÓN", Mid, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A centred value stands where it would stand without its pad blanks.
TEST(CellText, PadBlanksDoNotMoveACentredText) {
    auto place = [](const char* text) {
        auto data = makeSlips({1});
        SlipLayout layout(data);
        const DrawOp* op =
            prepareCell(layout, CellCase{"", 80, 4, 8, true, C, Mid, text, "", Mid, true});
        return op ? op->textOrigin.x() : -1.0;
    };
    const double bare = place("OPERARIO DE PRODUCCIÓN");
    EXPECT_GT(bare, 0);
    EXPECT_DOUBLE_EQ(place("OPERARIO DE PRODUCCIÓN                  "), bare);
    EXPECT_DOUBLE_EQ(place("      OPERARIO DE PRODUCCIÓN"), bare);
}

// A word wider than its cell is cut at the cell's sides, not wrapped.
TEST(CellText, AWordWiderThanTheCellIsCutAtItsSides) {
    auto data = makeSlips({1});
    SlipLayout layout(data);
    const DrawOp* op =
        prepareCell(layout, CellCase{"", 15, 5, 8, true, C, Mid, "CANTIDADES", "", Mid, false});
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->text, QStringLiteral("CANTIDADES"));
    EXPECT_TRUE(op->clip);
    EXPECT_EQ(op->vAlign, VAlign::Center);
}

QString hugeText(qsizetype size) {
    const QString word = QStringLiteral("PESOS COLOMBIANOS ");
    QString text;
    text.reserve(size);
    while (text.size() < size)
        text += word;
    return text;
}

// A megabyte of text costs what its cell shows: a fixed cell keeps its
// lines, a growing one stops at a page, and both are laid out about as fast
// as a short text.
TEST(CellText, AHugeTextCostsWhatItsCellShows) {
    const QFont font = makeFont(11, false);
    auto timeOf = [&font](const QString& text) {
        qint64 best = -1;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            QTextLayout layout;
            layoutCellText(layout, text, font, 500, HAlign::Justify, true, 3);
            const qint64 spent = timer.nsecsElapsed();
            best = best < 0 ? spent : std::min(best, spent);
        }
        return best;
    };
    const QString big = hugeText(1 << 20);
    const QString small = hugeText(4096);
    EXPECT_LT(timeOf(big), 20 * timeOf(small) + 5'000'000);

    for (bool stretch : {false, true}) {
        SCOPED_TRACE(stretch ? "growing cell" : "fixed cell");
        auto data = makeSlips({1});
        SlipLayout layout(data);
        layout.group->setStretch(true);
        CellCase c{"", 140, 4, 8, true, J, Top, "", "", Top, false};
        auto& memo =
            layout.group->addMemo(QStringLiteral("MmoMonto"), 20, 7, c.widthMm, c.heightMm);
        memo.setText(big);
        memo.setExpressionsAllowed(false);
        memo.setAlignment(HAlign::Justify);
        memo.setStretch(stretch);
        layout.report.prepare();
        const PreparedReport& out = layout.report.prepared();
        const DrawOp* op = opOf(*out.page(0), QRectF(fromMm(30), fromMm(12), 1, 1));
        ASSERT_NE(op, nullptr);
        EXPECT_TRUE(big.startsWith(op->text));
        EXPECT_LT(op->text.size(), stretch ? 20000 : 200);
        EXPECT_LE(toMm(op->rect.height()), 279 - 10);
        QImage page(816, 1056, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        paintPage(painter, out, 0);
    }
}

// The last line a justified cell shows of a longer text is justified as it
// is within the whole text: its ink reaches the right edge as the first
// line's does.
TEST(CellText, TheLastLineShownOfACutJustifiedTextStaysJustified) {
    auto data = makeSlips({1});
    SlipLayout layout(data);
    // The third line holds a few short words; the next word is far too
    // long to join them, so unjustified they would end well short.
    const CellCase c{"",
                     60,
                     10.43,
                     8,
                     false,
                     J,
                     Top,
                     "Recuerde actualizar sus datos personales en la oficina de personal antes "
                     "del último día hábil del mes para que su MMMMMMMMMMMMMMMMMMMMMM pago.",
                     "",
                     Top,
                     false};
    const DrawOp* op = prepareCell(layout, c);
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->continued);
    const PreparedReport& out = layout.report.prepared();
    QImage page(out.page(0)->size.toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        paintPage(painter, out, 0);
    }
    const double lineHeight = lineHeightOf(out.fonts[op->font]);
    auto rightmostInk = [&](int line) {
        int right = -1;
        const int top = int(op->rect.top() + kTextGapY + line * lineHeight) + 2;
        for (int y = top; y < top + int(lineHeight) - 4; ++y) {
            for (int x = int(op->rect.left()) + 1; x < int(op->rect.right()) - 1; ++x) {
                if (qGray(page.pixel(x, y)) < 128)
                    right = std::max(right, x);
            }
        }
        return right;
    };
    const int first = rightmostInk(0);
    ASSERT_GT(first, 0);
    EXPECT_NEAR(rightmostInk(2), first, 2) << op->text.toStdString();
}

}  // namespace
}  // namespace zx::report
