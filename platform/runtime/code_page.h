#pragma once

#include <QByteArray>
#include <QString>

#include "platform/runtime/export.h"

namespace zx {

// 8-bit text in the system code page of the suite's stations, Windows-1252.
// A character the code page cannot hold becomes "?".
ZXRUNTIME_EXPORT QByteArray toWindows1252(const QString& text);
ZXRUNTIME_EXPORT QString fromWindows1252(const QByteArray& bytes);
// Whether every character of the text survives the code page.
ZXRUNTIME_EXPORT bool fitsWindows1252(const QString& text);
// The text as it comes back from an 8-bit string of the code page.
ZXRUNTIME_EXPORT QString toEightBitText(const QString& text);

}  // namespace zx
