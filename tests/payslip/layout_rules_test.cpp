// Both slip layouts drawn with their rules joined, as the pages are finished,
// and with every frame side and line drawn on its own: the same picture.

#include <QImage>
#include <QPainter>
#include <bit>

#include "tests/payslip/layout_fixture.h"

namespace {

using payslip::test::LayoutFixture;

QImage render(const zx::report::PreparedReport& report, const zx::report::PreparedPage& page,
              bool antialiased) {
    constexpr double kScale = 2;  // 192 dpi
    QImage image((page.size * kScale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setRenderHint(QPainter::TextAntialiasing, antialiased);
    painter.scale(kScale, kScale);
    zx::report::paintPage(painter, report, page);
    return image;
}

// How the second picture differs from the first.
struct Difference {
    int pixels = 0;    // pixels not the same
    int appeared = 0;  // inked in the second only, or white in it only
    int darker = 0;    // darker in the second by more than rounding
    int inked = 0;     // pixels not white in the first
};

Difference compare(const QImage& a, const QImage& b) {
    const QRgb white = qRgb(255, 255, 255);
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            d.inked += pa[x] != white;
            if (pa[x] == pb[x])
                continue;
            ++d.pixels;
            d.appeared += (pa[x] == white) != (pb[x] == white);
            d.darker += qGray(pb[x]) < qGray(pa[x]) - 1;
        }
    }
    return d;
}

class LayoutRules : public LayoutFixture {};

TEST_F(LayoutRules, JoiningTheRulesOfAPageLeavesItsPictureAsItWas) {
    writeSlips({3, 12, 37});
    for (bool pagina : {false, true}) {
        SCOPED_TRACE(pagina ? "page layout" : "voucher layout");
        const zx::report::PreparedReport& prepared = show(pagina).prepared();
        ASSERT_GT(prepared.pageCount(), 1);
        int sidesOfAll = 0, rulesOfAll = 0;
        for (int p = 0; p < prepared.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const zx::report::PreparedPage& finished = *prepared.page(p);
            ASSERT_TRUE(finished.finished);
            zx::report::PreparedPage unjoined = finished;
            unjoined.finished = false;
            unjoined.rules.clear();
            int sides = 0;
            for (const zx::report::DrawOp& op : finished.ops) {
                sides +=
                    std::popcount(unsigned(op.frame)) + (op.kind == zx::report::DrawOp::Kind::Line);
            }
            sidesOfAll += sides;
            rulesOfAll += int(finished.rules.size());
            // Drawn without antialiasing, not one pixel changes.
            const Difference aliased =
                compare(render(prepared, unjoined, false), render(prepared, finished, false));
            EXPECT_EQ(aliased.pixels, 0);
            EXPECT_GT(aliased.inked, 1000);
            // Antialiased, a side that two cells share was drawn twice and its
            // soft edge came out darker; drawn once it is lighter there, and
            // nothing else changes.
            const Difference smooth =
                compare(render(prepared, unjoined, true), render(prepared, finished, true));
            EXPECT_EQ(smooth.appeared, 0);
            EXPECT_EQ(smooth.darker, 0);
            EXPECT_LT(smooth.pixels, smooth.inked / 10);
        }
        // The boxes' sides come down to their long lines.
        EXPECT_LT(rulesOfAll * 3, sidesOfAll);
    }
}

}  // namespace
