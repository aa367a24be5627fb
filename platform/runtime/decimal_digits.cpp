/*
 * Breaks a double into a string of decimal digits and an exponent, rounds that string, and reads
 * off the integer and fraction parts for formatting. Rounding works on the digits themselves and
 * not on the binary value, and trimZeros restores the normal form after parsing and after
 * rounding. Round before calling fractionDigits, which cuts off surplus digits without rounding.
 */
#include "platform/runtime/decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zx::detail {

namespace {

void trimZeros(DecimalDigits& d) {
    qsizetype start = 0;
    while (start < d.digits.size() && d.digits[start] == QLatin1Char('0')) {
        ++start;
    }
    d.digits.remove(0, start);
    // Each leading zero dropped moves the point one place, so the exponent falls with it; trailing
    // zeros do not affect the value.
    d.exponent -= static_cast<int>(start);
    while (!d.digits.isEmpty() && d.digits.back() == QLatin1Char('0')) {
        d.digits.chop(1);
    }
    if (d.digits.isEmpty()) {
        d.exponent = 0;
    }
}

// Keeps `keep` leading digits, rounding the rest half away from zero.
void keepDigits(DecimalDigits& d, qsizetype keep) {
    if (keep >= d.digits.size()) {
        return;
    }
    // The first digit lies at least one place below the last one kept, so the value is under a
    // tenth of that unit and rounds to zero.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= QLatin1Char('5');
    d.digits.truncate(keep);
    if (up) {
        qsizetype i = d.digits.size() - 1;
        while (i >= 0 && d.digits[i] == QLatin1Char('9')) {
            d.digits[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0) {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
        } else {
            // Every kept digit was a 9, or none was kept. 9.99 to one decimal turns "99" into
            // "100" with exponent 2, trimmed to "1", which is 10; 0.5 to no decimals becomes 1.
            d.digits.prepend(QLatin1Char('1'));
            d.exponent += 1;
        }
    }
    trimZeros(d);
}

}  // namespace

DecimalDigits DecimalDigits::of(double value) {
    DecimalDigits d;
    d.negative = std::signbit(value);
    // Infinity and NaN come out with no digits, just like zero, so a caller has to tell them apart
    // beforehand.
    if (value == 0.0 || !std::isfinite(value)) {
        return d;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    const char* e = buffer;
    while (*e && *e != 'e') {
        // Only digits are taken, so the decimal point of the C locale does not matter.
        if (*e >= '0' && *e <= '9') {
            d.digits += QLatin1Char(*e);
        }
        ++e;
    }
    // The printed form has one digit before the point, the stored form none, hence the extra one:
    // 1234.5 prints with e+03 and is kept as "12345" with exponent 4.
    d.exponent = (*e == 'e' ? std::atoi(e + 1) : 0) + 1;
    trimZeros(d);
    return d;
}

void DecimalDigits::roundToDecimals(int decimals) {
    if (isZero()) {
        return;
    }
    // A negative count rounds left of the point: 1234.5 with -2 keeps two digits and gives 1200.
    keepDigits(*this, static_cast<qsizetype>(exponent) + decimals);
}

void DecimalDigits::roundToSignificant(int count) {
    keepDigits(*this, count);
}

QString DecimalDigits::integerDigits() const {
    if (isZero() || exponent <= 0) {
        return QStringLiteral("0");
    }
    QString out = digits.left(exponent);
    if (out.size() < exponent) {
        out += QString(exponent - out.size(), QLatin1Char('0'));
    }
    return out;
}

QString DecimalDigits::fractionDigits(int decimals) const {
    QString out;
    out.reserve(decimals);
    for (int i = 0; i < decimals; ++i) {
        // Positions before the first digit or past the last read as zero: 0.05 has exponent -1, so
        // its two decimals are "0" and "5".
        const qsizetype at = static_cast<qsizetype>(exponent) + i;
        out += at >= 0 && at < digits.size() ? digits[at] : QLatin1Char('0');
    }
    return out;
}

QString groupThousands(const QString& integerDigits, QChar separator) {
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += integerDigits[i];
        // Counts the digits still to come, so groups are formed from the right: 1234567 gets a
        // separator after the 1 and after the 4.
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0) {
            out += separator;
        }
    }
    return out;
}

}  // namespace zx::detail
