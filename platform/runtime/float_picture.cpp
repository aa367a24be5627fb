// Picture patterns of the suite: "#,##0.", "$ #,##0.00", "0.00;(0.00);-".
#include <cmath>

#include "platform/runtime/application.h"
#include "platform/runtime/decimal_digits.h"
#include "platform/runtime/format_settings.h"

namespace zx {

using detail::DecimalDigits;

namespace {

// Splits at each ';' outside quotes and keeps the quote marks, since Picture and writeSection
// track quoting again on each piece. There is one element even for an empty pattern, so parts[0]
// in formatFloat exists; "0.00;(0.00);-" gives three.
QStringList sections(const QString& pattern) {
    QStringList out{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << QString();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// What a section asks for, read once before the number is written.
struct Picture {
    int integerPlaces = 0;   // '0' and '#' before the decimal point
    int minInteger = 0;      // places from the first '0' on
    int decimals = 0;        // places after the decimal point
    // For "0.0#" decimals is 2 and minDecimals 1, so 1.5 prints as "1.5" and 1.25 as "1.25".
    int minDecimals = 0;     // up to the last '0' after the point
    bool thousands = false;  // any ',' outside quotes
    qsizetype exponentAt = -1;
    int exponentDigits = 0;
    bool exponentSign = false;

    // Counts by the same quoting and placeholder rules that writeSection applies when it walks the
    // section again. A change to one must be made in the other, or digits land in the wrong
    // places.
    explicit Picture(const QString& section) {
        QChar quote;
        bool afterPoint = false;
        bool zeroSeen = false;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (!quote.isNull()) {
                if (c == quote) {
                    quote = QChar();
                }
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
                if (afterPoint) {
                    ++decimals;
                    if (c == QLatin1Char('0')) {
                        minDecimals = decimals;
                    }
                } else {
                    ++integerPlaces;
                    zeroSeen = zeroSeen || c == QLatin1Char('0');
                    // Once a '0' is seen, the '#' places after it count as well: "#,##0" has four
                    // integer places and minInteger 1, "0,000" has minInteger 4.
                    if (zeroSeen) {
                        ++minInteger;
                    }
                }
            } else if (c == QLatin1Char('.')) {
                afterPoint = true;
            } else if (c == QLatin1Char(',')) {
                thousands = true;
            } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
                       (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
                exponentAt = i;
                exponentSign = section[i + 1] == QLatin1Char('+');
                qsizetype j = i + 2;
                while (j < section.size() && section[j] == QLatin1Char('0')) {
                    ++exponentDigits;
                    ++j;
                }
                // Nothing after the exponent is a placeholder, so the counts end here.
                break;
            }
        }
    }
};

// Writes the magnitude only. The sign is left to formatFloat or to the marks of a negative
// section, such as parentheses.
QString writeSection(const QString& section, double value, const FormatSettings& s) {
    const Picture picture(section);
    DecimalDigits d = DecimalDigits::of(std::fabs(value));
    int exponent = 0;
    // Moves the point so that the number fills the integer places: 1234.5 with "0.00E+00" becomes
    // 1.2345 with exponent 3 and prints "1.23E+03". Zero has no leading digit to scale by and
    // keeps exponent 0.
    if (picture.exponentAt >= 0 && !d.isZero()) {
        exponent = d.exponent - std::max(picture.integerPlaces, 1);
        d.exponent -= exponent;
    }
    d.roundToDecimals(picture.decimals);
    // 9.996 with "0.00E+00" rounds to 10.00, so the point moves back one place and the result is
    // "1.00E+01".
    if (picture.exponentAt >= 0 && !d.isZero() && d.exponent > std::max(picture.integerPlaces, 1)) {
        d.exponent -= 1;  // rounding gave one more integer digit
        exponent += 1;
    }
    QString whole = d.integerDigits();
    // A lone zero is dropped and comes back only through the padding below, so 0.5 prints ".5"
    // with "#.##" but "0.5" with "0.##".
    if (whole == QLatin1String("0")) {
        whole.clear();
    }
    if (whole.size() < picture.minInteger) {
        whole = QString(picture.minInteger - whole.size(), QLatin1Char('0')) + whole;
    }
    QString fraction = d.fractionDigits(picture.decimals);
    while (fraction.size() > picture.minDecimals && fraction.back() == QLatin1Char('0')) {
        fraction.chop(1);
    }

    // Digits go to the placeholders in order; the first integer placeholder
    // takes the digits that have no place of their own.
    QString out;
    qsizetype nextDigit = 0;
    // For 1234567 and "#,##0" whole has 7 digits and the picture 4 places, so extra is 3: the
    // first placeholder writes "1,23" and then its own "4,", and the other three complete
    // "1,234,567".
    const qsizetype extra = std::max<qsizetype>(0, whole.size() - picture.integerPlaces);
    int integerSeen = 0;
    int decimalSeen = 0;
    bool afterPoint = false;
    auto putDigit = [&](qsizetype index) {
        out += whole[index];
        const qsizetype left = whole.size() - 1 - index;
        // Grouping follows the count of digits still to come, not the position of ',' in the
        // pattern. No separator follows the last digit, where left is 0.
        if (picture.thousands && left > 0 && left % 3 == 0) {
            out += s.thousandSeparator;
        }
    };
    QChar quote;
    const qsizetype end = picture.exponentAt >= 0 ? picture.exponentAt : section.size();
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            } else {
                out += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !afterPoint) {
            ++integerSeen;
            if (integerSeen == 1) {
                for (qsizetype k = 0; k < extra; ++k) {
                    putDigit(nextDigit++);
                }
            }
            // Placeholder p (counted from the right) holds a digit when the
            // number has that many integer digits.
            const int fromRight = picture.integerPlaces - integerSeen;
            // With whole "12" and four places, fromRight runs 3, 2, 1, 0 and only the last two
            // write a digit; the unused ones leave no blank.
            if (fromRight < whole.size()) {
                putDigit(nextDigit++);
            }
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (decimalSeen < fraction.size()) {
                out += fraction[decimalSeen];
            }
            ++decimalSeen;
        } else if (c == QLatin1Char('.')) {
            // The separator appears only when a fraction digit is left to show, so "#,##0." prints
            // no trailing point and "0.##" prints 2 as "2".
            if (!afterPoint && !fraction.isEmpty()) {
                out += s.decimalSeparator;
            }
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // grouping, not a character of its own
        } else {
            out += c;
        }
    }
    if (picture.integerPlaces == 0 && !whole.isEmpty() && picture.exponentAt < 0) {
        out.prepend(whole);  // a pattern without integer places still shows the integer
    }
    if (picture.exponentAt >= 0) {
        out += section[picture.exponentAt];
        if (exponent < 0) {
            out += QLatin1Char('-');
        } else if (picture.exponentSign) {
            out += QLatin1Char('+');
        }
        out += QStringLiteral("%1").arg(std::abs(exponent), picture.exponentDigits, 10,
                                        QLatin1Char('0'));
        // Steps over the letter, the sign and the exponent's zeros. The rest is copied as literal
        // text without its quote marks; a '0' or '#' there takes no digit.
        qsizetype j = picture.exponentAt + 2 + picture.exponentDigits;
        for (; j < section.size(); ++j) {
            if (section[j] != QLatin1Char('"') && section[j] != QLatin1Char('\'')) {
                out += section[j];
            }
        }
    }
    return out;
}

// Uses the decimals of the positive section, as formatFloat must know whether a value shows as
// zero before it picks a section.
bool roundsToZero(const QString& section, double value) {
    DecimalDigits d = DecimalDigits::of(value);
    d.roundToDecimals(Picture(section).decimals);
    return d.isZero();
}

}  // namespace

QString formatFloat(const QString& pattern, double value, const FormatSettings* settings) {
    const FormatSettings& s = settings ? *settings : application().formatSettings();
    // An empty pattern, NaN, infinities and magnitudes from 1e18 up take the general form. The
    // resolved settings are passed on, so the decimal separator stays the one in use here.
    if (pattern.isEmpty() || !std::isfinite(value) || std::fabs(value) >= 1e18) {
        return floatToText(value, &s);
    }
    const QStringList parts = sections(pattern);
    const QString& positive = parts[0];
    // Tested before the sign, so -0.004 with "0.00;(0.00)" gives "0.00" and not "(0.00)".
    if (roundsToZero(positive, value)) {
        // An empty third section counts as absent, and zero is then written with the positive one.
        if (parts.size() >= 3 && !parts[2].isEmpty()) {
            return writeSection(parts[2], 0.0, s);
        }
        return writeSection(positive, 0.0, s);
    }
    // -12.5 with "0.00;(0.00)" gives "(12.50)". The section supplies its own marks, so no minus is
    // added.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty()) {
        return writeSection(parts[1], value, s);
    }
    // Without a negative section the minus goes before the whole text, literals included: -5 with
    // "$ #,##0.00" gives "-$ 5.00".
    const QString text = writeSection(positive, value, s);
    return value < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace zx
