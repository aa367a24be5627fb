#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace zx {

// A Windows colour value, $00BBGGRR; $FF0000nn names a system colour.
using TColor = qint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBtnFace = qint32(0xFF00000F);
inline constexpr TColor clInfoBk = qint32(0xFF000018);
inline constexpr TColor clWindow = qint32(0xFF000005);

// System colours come from the application palette.
QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);
// "clWhite" for a named colour, else "$00BBGGRR" in upper-case hexadecimal.
QString colorToString(TColor color);

}  // namespace zx
