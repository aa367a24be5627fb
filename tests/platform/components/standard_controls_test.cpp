// The suite's plain controls as they are drawn and as the keyboard meets them.
#include "platform/components/standard_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>

#include "platform/components/calendar_button.h"
#include "platform/components/navigator.h"
#include "platform/components/qbe_button.h"
#include "platform/components/suite_buttons.h"

namespace {

// Tab skips every speed button and a click on one leaves the focus where it
// was.
TEST(SpeedButtonTest, NeverTakesTheKeyboardFocus) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    std::vector<zx::TSpeedButton*> buttons{
        new zx::TSpeedButton(&window, QStringLiteral("plain")),
        new zx::TWsFecha(&window, QStringLiteral("calendar")),
        new zx::TWSDBQbe(&window, QStringLiteral("selection")),
        new zx::TWNotas(&window, QStringLiteral("notes")),
        new zx::TWPField(&window, QStringLiteral("field")),
        new zx::TNavButton(&window, QStringLiteral("navigator")),
    };
    auto* after = new QLineEdit(&window);
    before->setGeometry(0, 0, 50, 20);
    after->setGeometry(0, 30, 50, 20);
    int left = 60;
    int clicks = 0;
    for (zx::TSpeedButton* button : buttons) {
        button->setGeometry(left, 0, 28, 28);
        left += 30;
        button->OnClick = [&](QObject*) { ++clicks; };
    }
    buttons[1]->setProperty("skip", true);
    static_cast<zx::TWsFecha*>(buttons[1])->pickDate = [](zx::TWsFecha&) {
        return std::optional<QDate>();
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    for (zx::TSpeedButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        if (qobject_cast<zx::TWSDBQbe*>(button)) {
            continue;  // a selection button without a dataset does nothing
        }
        const int seen = clicks;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, seen + 1);
        EXPECT_EQ(QApplication::focusWidget(), after);
    }
}

// Each bevel is a one-pixel ring: a lowered one dark on top and left and
// light on bottom and right, a raised one the other way round.
TEST(PanelTest, OuterAndInnerBevelsAreDrawnOutsideFirst) {
    const struct {
        const char* what;
        zx::Bevel outer;
        zx::Bevel inner;
        int margin;
    } cases[] = {
        {"lowered outside, raised inside", zx::Bevel::Lowered, zx::Bevel::Raised, 2},
        {"raised outside only", zx::Bevel::Raised, zx::Bevel::None, 1},
        {"lowered outside only", zx::Bevel::Lowered, zx::Bevel::None, 1},
        {"none", zx::Bevel::None, zx::Bevel::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zx::TPanel panel;
        panel.resize(60, 40);
        panel.setBevel(c.outer);
        panel.setBevelInner(c.inner);
        EXPECT_EQ(panel.contentsRect(),
                  QRect(0, 0, 60, 40).adjusted(c.margin, c.margin, -c.margin, -c.margin));
        const QImage image = panel.grab().toImage();
        const QColor dark = panel.palette().color(QPalette::Dark);
        const QColor light = panel.palette().color(QPalette::Light);
        const QColor face = panel.palette().color(QPalette::Window);
        const auto ring = [&](int inset, zx::Bevel bevel) {
            SCOPED_TRACE(inset);
            const QColor topLeft =
                bevel == zx::Bevel::None ? face : (bevel == zx::Bevel::Lowered ? dark : light);
            const QColor bottomRight =
                bevel == zx::Bevel::None ? face : (bevel == zx::Bevel::Lowered ? light : dark);
            EXPECT_EQ(image.pixel(30, inset), topLeft.rgb());
            EXPECT_EQ(image.pixel(inset, 20), topLeft.rgb());
            EXPECT_EQ(image.pixel(30, 39 - inset), bottomRight.rgb());
            EXPECT_EQ(image.pixel(59 - inset, 20), bottomRight.rgb());
        };
        ring(0, c.outer);
        ring(c.outer == zx::Bevel::None ? 0 : 1, c.outer == zx::Bevel::None ? c.outer : c.inner);
        EXPECT_EQ(image.pixel(30, 20), face.rgb());
        EXPECT_NE(dark.rgb(), light.rgb());
    }
}

// With maximum 0 the bar is empty, drawn as a bar of maximum 1 at 0, not
// as Qt's busy animation.
TEST(ProgressBarTest, MaximumZeroDrawsAnEmptyBar) {
    zx::TProgressBar bar;
    bar.setGeometry(0, 0, 417, 14);
    bar.setTextVisible(false);
    bar.setRange(0, 0);
    bar.setValue(0);
    EXPECT_EQ(bar.maximum(), 0);
    const QImage atZero = bar.grab().toImage();
    QTest::qWait(120);  // a busy bar would have moved on by now
    EXPECT_EQ(bar.grab().toImage(), atZero);
    zx::TProgressBar empty;
    empty.setGeometry(0, 0, 417, 14);
    empty.setTextVisible(false);
    empty.setRange(0, 1);
    empty.setValue(0);
    EXPECT_EQ(empty.grab().toImage(), atZero);
    bar.setRange(0, 10);
    bar.setValue(5);
    EXPECT_NE(bar.grab().toImage(), atZero);
}

// The caption's whole width lies in the part of the box the text gets.
TEST(CheckBoxTest, CaptionsFitTheWidthsTheFormsGive) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    const struct {
        const char* caption;
        int width;
        int height;
    } cases[] = {
        {"Imprimir Saldos", 92, 16},
        {"Agrupa Conceptos", 113, 17},
        {"Página", 97, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        zx::TCheckBox box(QString::fromUtf8(c.caption));
        box.setFont(font);
        box.setGeometry(0, 0, c.width, c.height);
        QStyleOptionButton option;
        option.initFrom(&box);
        option.text = box.text();
        const QRect text = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
        EXPECT_GE(text.width(), box.fontMetrics().horizontalAdvance(box.text()));
        EXPECT_LE(text.right(), c.width - 1);
        EXPECT_EQ(box.geometry(), QRect(0, 0, c.width, c.height));
        // Nothing is cut: the box shows what a wider one shows in its width.
        zx::TCheckBox wide(box.text());
        wide.setFont(font);
        wide.setGeometry(0, 0, c.width + 60, c.height);
        EXPECT_EQ(box.grab().toImage(), wide.grab().toImage().copy(0, 0, c.width, c.height));
    }
}

}  // namespace
