#pragma once

#include <QString>

namespace zx::detail {

// A finite double as decimal digits: value = 0.digits × 10^exponent. The
// suite formats from 18 significant digits and rounds halves away from zero.
struct DecimalDigits {
    bool negative = false;
    QString digits;  // no leading or trailing zeros; empty for zero
    int exponent = 0;

    static DecimalDigits of(double value);
    bool isZero() const { return digits.isEmpty(); }
    // Rounds to the given number of digits after the decimal point.
    void roundToDecimals(int decimals);
    // Rounds to the given number of significant digits.
    void roundToSignificant(int count);
    // Integer part digits ("0" for none) and exactly `decimals` fraction digits.
    QString integerDigits() const;
    QString fractionDigits(int decimals) const;
};

QString groupThousands(const QString& integerDigits, QChar separator);

}  // namespace zx::detail
