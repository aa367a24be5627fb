#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/runtime/export.h"

namespace zx {

// Regional settings, read from QLocale: the system's, or the locale named by
// ZX_LOCALE (for example es_CO).
struct ZXRUNTIME_EXPORT FormatSettings {
    QString shortDateFormat;  // suite notation: "dd/mm/yyyy"
    QString longTimeFormat;   // "hh:nn:ss"
    QChar dateSeparator = '/';
    QChar timeSeparator = ':';
    QChar decimalSeparator = '.';
    QChar thousandSeparator = ',';
    QString currencyString = "$";
    QStringList shortMonthNames;  // 12 entries
    QStringList longMonthNames;
    QStringList shortDayNames;  // 7 entries, Sunday first
    QStringList longDayNames;

    static FormatSettings fromLocale(const QString& localeName);
    static FormatSettings system();  // ZX_LOCALE or the system locale
};

// Number patterns as the report and the suite use them:
//  - printf-style: "%d", "%s", "%2.0n", "%2.2n", "%.2f", "%x" with thousands
//    separators for "n"; formatText("%d/%d ", {5, 10}) gives "5/10 ".
//  - picture patterns: "#,##0.", "$ #,##0.00", "0.00", sections by ";".
// Halves round away from zero, as the suite rounds. Whole numbers stand in
// for floats; a float for "%d", a number for "%s" or a missing argument raise
// ConversionError ("Format '%d' invalid or incompatible with argument").
ZXRUNTIME_EXPORT QString formatText(const QString& format, const QVariantList& args,
                                    const FormatSettings* settings = nullptr);
ZXRUNTIME_EXPORT QString formatFloat(const QString& pattern, double value,
                                     const FormatSettings* settings = nullptr);
// Plain number to text in the suite's general form: at most 15 significant
// digits without trailing zeros (0.1 + 0.2 gives "0.3"), an exponent only
// past 15 integer digits or below 0.00001 ("1E20", "1E-6"), "." as decimal
// separator unless the settings are given.
ZXRUNTIME_EXPORT QString floatToText(double value, const FormatSettings* settings = nullptr);
// Decimal text to integer or float; ConversionError with the suite's message
// ("'abc' is not a valid integer value") otherwise.
ZXRUNTIME_EXPORT int textToInt(const QString& text);
ZXRUNTIME_EXPORT qint64 textToInt64(const QString& text);
ZXRUNTIME_EXPORT double textToFloat(const QString& text, const FormatSettings* settings = nullptr);

}  // namespace zx
