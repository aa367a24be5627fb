/*
 * Converts colours between 32-bit Windows values, Qt's QColor and text. Towards QColor, a value
 * whose top byte is FF is looked up by its low byte in the application palette through systemRole,
 * while other values are unpacked directly with red in the lowest byte. The way back yields plain
 * RGB, so a system colour does not survive a round trip. Text comes from one constant table, with
 * hexadecimal as the fallback.
 */
#include "platform/components/colors.h"

#include <QApplication>
#include <QPalette>

namespace zx {

namespace {

// Every colour the suite's INI files name by identifier.
struct NamedColor {
    TColor value;
    const char* name;
};

// The qint32 casts are required: 0xFF00000A is an unsigned literal too large for a signed 32-bit
// value, and brace initialisation rejects that narrowing.
constexpr NamedColor kNamedColors[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {qint32(0xFF00000A), "clActiveBorder"},
    {qint32(0xFF000002), "clActiveCaption"},
    {qint32(0xFF00000C), "clAppWorkSpace"},
    {qint32(0xFF000001), "clBackground"},
    {qint32(0xFF00000F), "clBtnFace"},
    {qint32(0xFF000014), "clBtnHighlight"},
    {qint32(0xFF000010), "clBtnShadow"},
    {qint32(0xFF000012), "clBtnText"},
    {qint32(0xFF000009), "clCaptionText"},
    {0x20000000, "clDefault"},
    {qint32(0xFF00001B), "clGradientActiveCaption"},
    {qint32(0xFF00001C), "clGradientInactiveCaption"},
    {qint32(0xFF000011), "clGrayText"},
    {qint32(0xFF00000D), "clHighlight"},
    {qint32(0xFF00000E), "clHighlightText"},
    {qint32(0xFF00001A), "clHotLight"},
    {qint32(0xFF00000B), "clInactiveBorder"},
    {qint32(0xFF000003), "clInactiveCaption"},
    {qint32(0xFF000013), "clInactiveCaptionText"},
    {qint32(0xFF000018), "clInfoBk"},
    {qint32(0xFF000017), "clInfoText"},
    {qint32(0xFF000004), "clMenu"},
    {qint32(0xFF00001E), "clMenuBar"},
    {qint32(0xFF00001D), "clMenuHighlight"},
    {qint32(0xFF000007), "clMenuText"},
    {0x1FFFFFFF, "clNone"},
    {qint32(0xFF000000), "clScrollBar"},
    {qint32(0xFF000015), "cl3DDkShadow"},
    {qint32(0xFF000016), "cl3DLight"},
    {qint32(0xFF000005), "clWindow"},
    {qint32(0xFF000006), "clWindowFrame"},
    {qint32(0xFF000008), "clWindowText"},
};

// Indexes without a case of their own, such as 0x0F of clBtnFace, share the Button role.
QPalette::ColorRole systemRole(int index) {
    switch (index) {
        case 0x05:
            return QPalette::Base;
        case 0x08:
            return QPalette::Text;
        case 0x0D:
            return QPalette::Highlight;
        case 0x0E:
            return QPalette::HighlightedText;
        case 0x12:
            return QPalette::ButtonText;
        case 0x17:
            return QPalette::ToolTipText;
        case 0x18:
            return QPalette::ToolTipBase;
        default:
            return QPalette::Button;
    }
}

}  // namespace

QColor toQColor(TColor color) {
    const auto bits = quint32(color);
    if ((bits & 0xFF000000u) == 0xFF000000u) {
        // The palette is read at the time of the call, so a QColor obtained earlier does not
        // follow a later palette change.
        return QApplication::palette().color(systemRole(int(bits & 0xFF)));
    }
    // Red is the low byte: 0xF0CAA6 gives red 0xA6, green 0xCA and blue 0xF0.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

// Alpha is dropped and the top byte stays zero, so the result is never a system colour.
TColor fromQColor(const QColor& color) {
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QString colorToString(TColor color) {
    for (const auto& named : kNamedColors) {
        if (named.value == color) {
            return QString::fromLatin1(named.name);
        }
    }
    // Printing the bits as unsigned keeps a system value at eight digits: 0xFF000019, which has no
    // name here, becomes "$FF000019", and 0xF0F0F0 becomes "$00F0F0F0".
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace zx
