// Numbers to text and back as the suite writes and reads them.
#include <QLocale>
#include <cmath>
#include <limits>

#include "platform/runtime/application.h"
#include "platform/runtime/decimal_digits.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {

using detail::DecimalDigits;
using detail::groupThousands;

namespace {

// A null pointer means the application's own settings. Both formatText and textToFloat resolve
// their settings here, so a number written and read back without explicit settings uses one
// decimal separator.
const FormatSettings& settingsOr(const FormatSettings* settings) {
    return settings ? *settings : application().formatSettings();
}

// NaN has to be tested first: it compares false with 0, so the sign test below would report it as
// INF.
QString nonFinite(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Rounds to the wanted decimals first and only then builds the text, so the sign, the grouping and
// the fraction all come from the same rounded digits. With "," and "." as separators, 1234.5 at
// two decimals gives "1,234.50" when grouped and "1234.50" when not.
QString fixedText(double value, int decimals, bool thousands, const FormatSettings& s) {
    if (!std::isfinite(value)) {
        return nonFinite(value);
    }
    DecimalDigits d = DecimalDigits::of(value);
    d.roundToDecimals(decimals);
    // The zero test must follow the rounding: -0.001 at two decimals has become zero by now and
    // prints "0.00", not "-0.00".
    QString out = d.negative && !d.isZero() ? QStringLiteral("-") : QString();
    const QString whole = d.integerDigits();
    out += thousands ? groupThousands(whole, s.thousandSeparator) : whole;
    if (decimals > 0) {
        out += s.decimalSeparator;
        out += d.fractionDigits(decimals);
    }
    return out;
}

// The digits are zero-padded to minDigits and the sign is not counted. With minDigits 3 and
// alwaysSign, 5 becomes "+005"; with 0 and no forced sign it stays "5". A negative exponent gets
// its minus either way.
QString exponentText(int exponent, int minDigits, bool alwaysSign) {
    QString out;
    if (exponent < 0) {
        out += QLatin1Char('-');
    } else if (alwaysSign) {
        out += QLatin1Char('+');
    }
    return out + QStringLiteral("%1").arg(std::abs(exponent), minDigits, 10, QLatin1Char('0'));
}

// "-d.ddd...E+ddd" with `digits` significant digits.
QString scientificText(double value, int digits, const FormatSettings& s) {
    if (!std::isfinite(value)) {
        return nonFinite(value);
    }
    // At least one digit is needed because the mantissa's first character is taken unconditionally
    // below.
    digits = std::clamp(digits, 1, 18);
    DecimalDigits d = DecimalDigits::of(value);
    d.roundToSignificant(digits);
    // Pads the digit string with zeros on the right, so 1234.5 at 15 digits prints
    // "1.23450000000000E+003" with a point as separator.
    const QString mantissa = d.digits.leftJustified(digits, QLatin1Char('0'));
    QString out = d.negative && !d.isZero() ? QStringLiteral("-") : QString();
    out += mantissa.front();
    if (digits > 1) {
        out += s.decimalSeparator + mantissa.mid(1);
    }
    // DecimalDigits counts its exponent from a point in front of the first digit: 1234.5 is
    // "12345" with exponent 4. Scientific notation has one digit before the point, hence the minus
    // 1. Zero has no leading digit to count from and gets exponent 0.
    return out + QLatin1Char('E') + exponentText(d.isZero() ? 0 : d.exponent - 1, 3, true);
}

// The suite's general form: fixed notation while the integer part has at
// most `precision` digits and the value is at least 0.00001, else "1E20".
QString generalText(double value, int precision, const FormatSettings& s) {
    if (!std::isfinite(value)) {
        return nonFinite(value);
    }
    precision = std::clamp(precision, 1, 18);
    DecimalDigits d = DecimalDigits::of(value);
    d.roundToSignificant(precision);
    // Returning here keeps negative zero from getting a minus and guarantees a nonzero leading
    // digit for the choice of notation below.
    if (d.isZero()) {
        return QStringLiteral("0");
    }
    QString out = d.negative ? QStringLiteral("-") : QString();
    // Exponent -4 is the last one written in fixed form: 0.00001 has the digit "1" and exponent
    // -4, while 0.000001 has -5 and prints "1E-6". At precision 15, 1e15 has exponent 16 and
    // prints "1E15".
    if (d.exponent > precision || d.exponent < -4) {
        out += d.digits.front();
        if (d.digits.size() > 1) {
            out += s.decimalSeparator + d.digits.mid(1);
        }
        return out + QLatin1Char('E') + exponentText(d.exponent - 1, 0, false);
    }
    out += d.integerDigits();
    // Digits that remain behind the decimal point: "12345" with exponent 4 leaves 1, giving
    // 1234.5. Zero or less means a whole number, which gets no separator.
    const int decimals = static_cast<int>(d.digits.size()) - d.exponent;
    if (decimals > 0) {
        out += s.decimalSeparator + d.fractionDigits(decimals);
    }
    return out;
}

// Accepts a variant only by its stored type, so text that looks like a number is refused, as are
// floating point values. When unsignedBig is set the value exceeds the signed range and out holds
// a wrapped negative number; callers must then read the variant again with toULongLong.
bool integerArgument(const QVariant& v, qint64& out, bool& unsignedBig) {
    unsignedBig = false;
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            out = v.toLongLong();
            return true;
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            out = static_cast<qint64>(v.toULongLong());
            unsignedBig =
                v.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max());
            return true;
        default:
            return false;
    }
}

bool floatArgument(const QVariant& v, double& out) {
    switch (v.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            out = v.toDouble();
            return true;
        default: {
            // Whole numbers stand in for floats: fields hand over either.
            qint64 whole = 0;
            bool big = false;
            if (integerArgument(v, whole, big)) {
                // Converting the wrapped signed copy of a big unsigned value would give a negative
                // double, so that case goes back to the variant.
                out = big ? static_cast<double>(v.toULongLong()) : static_cast<double>(whole);
                return true;
            }
            return false;
        }
    }
}

// Numbers are not turned into text here, so "%s" with an integer argument raises an error. Byte
// arrays are read as UTF-8.
bool stringArgument(const QVariant& v, QString& out) {
    switch (v.metaType().id()) {
        case QMetaType::QString:
        case QMetaType::QChar:
        case QMetaType::Char:
            out = v.toString();
            return true;
        case QMetaType::QByteArray:
            out = QString::fromUtf8(v.toByteArray());
            return true;
        default:
            return false;
    }
}

[[noreturn]] void invalidFormat(const QString& format) {
    // The suite quotes at most 31 characters of the format.
    throw ConversionError(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format.left(31)));
}

[[noreturn]] void missingArgument(const QString& format) {
    throw ConversionError(QStringLiteral("No argument for format '%1'").arg(format.left(31)));
}

// The value, not the variant's type, decides the width: anything within the 32-bit signed range is
// written from its low 32 bits, so -1 gives "FFFFFFFF" even when held as a 64-bit integer. Below
// that range a negative value shows all 16 digits.
QString hexText(qint64 value, bool big, const QVariant& arg) {
    if (big) {
        return QString::number(arg.toULongLong(), 16).toUpper();
    }
    if (value >= std::numeric_limits<qint32>::min() &&
        value <= std::numeric_limits<qint32>::max()) {
        return QString::number(static_cast<quint32>(value), 16).toUpper();
    }
    return QString::number(static_cast<quint64>(value), 16).toUpper();
}

// Pads with zeros after the sign, which does not count as a digit: "-5" with precision 3 becomes
// "-005". The value -1, meaning no precision was given, leaves the digits alone, and longer
// numbers are never cut.
QString minimumDigits(QString digits, int precision) {
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative) {
        digits.remove(0, 1);
    }
    if (precision > digits.size()) {
        digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

}  // namespace

// Walks the format once, copying plain characters and replacing each specifier with its padded
// text. "%-6s|%.3d" with "ab" and 7 gives "ab    |007". Arguments left over at the end are
// ignored; too few, or one of the wrong type, raise ConversionError.
QString formatText(const QString& format, const QVariantList& args,
                   const FormatSettings* settings) {
    const FormatSettings& s = settingsOr(settings);
    QString out;
    qsizetype next = 0;  // next argument
    const qsizetype n = format.size();
    // Reads a width, precision or index at i and moves i past it. A "*" takes the number from the
    // argument list instead, ahead of the value it formats: "%*.*f" with 8, 2 and 3.14159 uses
    // them in that order. Returns false, with value 0, when there is no number.
    auto takeNumber = [&](qsizetype& i, int& value) -> bool {
        if (i < n && format[i] == QLatin1Char('*')) {
            ++i;
            if (next >= args.size()) {
                missingArgument(format);
            }
            qint64 v = 0;
            bool big = false;
            if (!integerArgument(args[next++], v, big)) {
                invalidFormat(format);
            }
            value = static_cast<int>(v);
            return true;
        }
        bool any = false;
        value = 0;
        // QChar's isDigit also accepts digits of other scripts, which the subtraction of '0' could
        // not convert, hence the ASCII limit.
        while (i < n && format[i].isDigit() && format[i].unicode() < 128) {
            // The cap keeps the multiplication within int however many digits the format contains.
            value = std::min(value * 10 + (format[i].unicode() - '0'), 100000);
            ++i;
            any = true;
        }
        return any;
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (format[i] != QLatin1Char('%')) {
            out += format[i];
            continue;
        }
        ++i;
        if (i < n && format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        // "%" [index ":"] ["-"] [width] ["." precision] type
        qsizetype digitsEnd = i;
        // A run of digits may be an index or a width, and only a colon after it tells which. So it
        // is scanned without moving i; a width is then read again below.
        while (digitsEnd < n && format[digitsEnd].unicode() >= '0' &&
               format[digitsEnd].unicode() <= '9') {
            ++digitsEnd;
        }
        if (digitsEnd > i && digitsEnd < n && format[digitsEnd] == QLatin1Char(':')) {
            int index = 0;
            takeNumber(i, index);
            // Indexes count from 0 and move the running position, so later specifiers go on from
            // there: "%1:s %s" prints the second and the third argument.
            next = index;
            ++i;
        }
        const bool left = i < n && format[i] == QLatin1Char('-');
        if (left) {
            ++i;
        }
        int width = 0;
        takeNumber(i, width);
        int precision = -1;
        if (i < n && format[i] == QLatin1Char('.')) {
            ++i;
            // A point without a number means precision 0, unlike no point at all, which keeps -1
            // and selects each type's default.
            if (!takeNumber(i, precision)) {
                precision = 0;
            }
        }
        if (i >= n) {
            invalidFormat(format);
        }
        const QChar type = format[i].toLower();
        if (next >= args.size()) {
            missingArgument(format);
        }
        const QVariant& arg = args[next++];
        QString text;
        qint64 whole = 0;
        bool big = false;
        double real = 0;
        switch (type.unicode()) {
            case 'd':
                if (!integerArgument(arg, whole, big)) {
                    invalidFormat(format);
                }
                text = minimumDigits(
                    big ? QString::number(arg.toULongLong()) : QString::number(whole), precision);
                break;
            case 'u':
                if (!integerArgument(arg, whole, big)) {
                    invalidFormat(format);
                }
                // Nonnegative values print in full from the variant; a negative one is
                // reinterpreted as 32-bit unsigned, so -1 prints 4294967295.
                text =
                    minimumDigits(big || whole >= 0 ? QString::number(arg.toULongLong())
                                                    : QString::number(static_cast<quint32>(whole)),
                                  precision);
                break;
            case 'x':
                if (!integerArgument(arg, whole, big)) {
                    invalidFormat(format);
                }
                text = minimumDigits(hexText(whole, big, arg), precision);
                break;
            case 's':
                if (!stringArgument(arg, text)) {
                    invalidFormat(format);
                }
                // For text the precision is a maximum length, and -1 keeps it whole.
                if (precision >= 0) {
                    text.truncate(precision);
                }
                break;
            case 'f':
            case 'n':
                if (!floatArgument(arg, real)) {
                    invalidFormat(format);
                }
                text = fixedText(real, precision < 0 ? 2 : std::min(precision, 18),
                                 type == QLatin1Char('n'), s);
                break;
            case 'm':
                if (!floatArgument(arg, real)) {
                    invalidFormat(format);
                }
                text = fixedText(real, precision < 0 ? 2 : std::min(precision, 18), true, s);
                // The minus goes in front of the currency string: with "$" and a point, -5 prints
                // "-$5.00".
                text = text.startsWith(QLatin1Char('-'))
                           ? QLatin1Char('-') + s.currencyString + text.mid(1)
                           : s.currencyString + text;
                break;
            case 'e':
                if (!floatArgument(arg, real)) {
                    invalidFormat(format);
                }
                text = scientificText(real, precision < 0 ? 15 : precision, s);
                break;
            case 'g':
                if (!floatArgument(arg, real)) {
                    invalidFormat(format);
                }
                text = generalText(real, precision < 0 ? 15 : precision, s);
                break;
            default:
                invalidFormat(format);
        }
        // The width is a minimum, so longer text is kept whole. It is padded with spaces, on the
        // left unless "-" was given.
        if (text.size() < width) {
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        }
        out += text;
    }
    return out;
}

QString floatToText(double value, const FormatSettings* settings) {
    // Whole numbers of up to 15 digits (codes, most amounts) print as their
    // digits; no rounding to 15 significant digits can change them.
    if (std::abs(value) < 1e15 && value == std::trunc(value)) {
        // The size test in the condition above also keeps this cast in range; NaN and infinities
        // fail it and reach generalText.
        return QString::number(qint64(value));
    }
    // Without settings the separator is that of a default FormatSettings, not the application's as
    // in formatText.
    FormatSettings plain;
    if (settings) {
        plain.decimalSeparator = settings->decimalSeparator;
    }
    return generalText(value, 15, plain);
}

// The range check applies to the 64-bit value, so "$FFFFFFFF" is 4294967295 and raises an error;
// it does not wrap to -1.
int textToInt(const QString& text) {
    const qint64 value = textToInt64(text);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    return static_cast<int>(value);
}

// Accepts leading spaces, a sign, then decimal digits or hexadecimal ones after "$" or "0x":
// "-$10" is -16. Anything after the digits, even a space, raises ConversionError.
qint64 textToInt64(const QString& text) {
    auto fail = [&]() -> qint64 {
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) {
        return fail();
    }
    quint64 value = 0;
    // The negative range reaches one further than the positive, so the smallest qint64 can be read
    // although its magnitude does not fit a positive one.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return fail();
        }
        // Tests before multiplying, so value never passes the limit. With 922337203685477580 read
        // so far and a positive limit, a next digit 7 passes, while 8 lowers the quotient to
        // 922337203685477579 and fails.
        if (value > (limit - digit) / base) {
            return fail();
        }
        value = value * base + digit;
    }
    // Negating while still unsigned avoids signed overflow for the smallest qint64.
    return negative ? static_cast<qint64>(0 - value) : static_cast<qint64>(value);
}

// Rebuilds the number in plain with a point as separator while checking its shape, then lets the C
// locale convert it. With "," as decimal separator, "1,5" becomes "1.5". Thousand separators,
// "NAN" and "INF" are refused.
double textToFloat(const QString& text, const FormatSettings* settings) {
    const FormatSettings& s = settingsOr(settings);
    const QString trimmed = text.trimmed();
    // Only digits, one decimal separator of the settings and an exponent.
    QString plain;
    qsizetype i = 0;
    auto digitsFrom = [&](qsizetype& at) {
        qsizetype count = 0;
        while (at < trimmed.size() && trimmed[at].unicode() >= '0' &&
               trimmed[at].unicode() <= '9') {
            plain += trimmed[at++];
            ++count;
        }
        return count;
    };
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
        plain += trimmed[i++];
    }
    qsizetype mantissa = digitsFrom(i);
    if (i < trimmed.size() && trimmed[i] == s.decimalSeparator) {
        plain += QLatin1Char('.');
        ++i;
        mantissa += digitsFrom(i);
    }
    // Digits on both sides of the separator count together, so ".5" has a mantissa but a lone sign
    // or separator does not.
    bool ok = mantissa > 0;
    if (ok && i < trimmed.size() &&
        (trimmed[i] == QLatin1Char('e') || trimmed[i] == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < trimmed.size() &&
            (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
            plain += trimmed[i++];
        }
        ok = digitsFrom(i) > 0;
    }
    double value = 0;
    // The scan must have used up the whole text; a character it stopped at makes the number
    // invalid.
    if (ok && i == trimmed.size()) {
        value = QLocale::c().toDouble(plain, &ok);
    } else {
        ok = false;
    }
    if (!ok || !std::isfinite(value)) {
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
    return value;
}

}  // namespace zx
