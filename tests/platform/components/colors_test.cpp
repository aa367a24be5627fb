/*
 * Checks how 32-bit colour values become text and how they convert to and from QColor.
 */
#include "platform/components/colors.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorsTest, ColourTextIsTheNameOrEightHexDigits) {
    // A value without a name falls back to hex: 0xFF000008 has one, 0xFF00001F does not. The casts
    // keep the brace initialisation from narrowing an unsigned literal.
    const struct {
        zx::TColor color;
        const char* text;
    } cases[] = {
        {zx::clWhite, "clWhite"},     {zx::clBlue, "clBlue"},
        {zx::clBtnFace, "clBtnFace"}, {zx::clInfoBk, "clInfoBk"},
        {0x00F0F0F0, "$00F0F0F0"},    {0x0006FFFF, "$0006FFFF"},
        {0x00123456, "$00123456"},    {0x00C0DCC0, "clMoneyGreen"},
        {0x00A4A0A0, "clMedGray"},    {qint32(0xFF000008), "clWindowText"},
        {0x1FFFFFFF, "clNone"},       {qint32(0xFF00001F), "$FF00001F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zx::colorToString(c.color), QString::fromLatin1(c.text));
    }
}

TEST(ColorsTest, WindowsValuesAreBlueGreenRed) {
    EXPECT_EQ(zx::toQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(zx::toQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(zx::toQColor(0x008000), QColor(0, 128, 0));
    // Red is the low byte, so red 1, green 2, blue 3 give 0x030201.
    EXPECT_EQ(zx::fromQColor(QColor(1, 2, 3)), 0x030201);
}

}  // namespace
