#include "platform/data/value.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {

namespace {

[[noreturn]] void castError(const Value& from, const QString& to) {
    throw VariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                           .arg(from.typeName(), to));
}

[[noreturn]] void overflowError() {
    throw VariantError(QStringLiteral("Arithmetic overflow occurred"));
}

// Number text as the suite reads it: the regional decimal separator first,
// then the plain "." form that statements and the wire use.
bool tryTextToDouble(const QString& text, double& out) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    try {
        out = textToFloat(trimmed);
        // A failed regional reading is no error yet; the exception only leads on to the plain
        // form.
        return true;
    } catch (const Error&) {
    }
    QLocale plain = QLocale::c();
    // Without this, the C locale would take "1,234" as 1234 by reading the comma as a group
    // separator.
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    out = plain.toDouble(trimmed, &ok);
    // Qt also reads words such as "inf" and "nan" as numbers; the finite test refuses them.
    return ok && std::isfinite(out);
}

double textToDouble(const QString& text) {
    double v = 0;
    if (!tryTextToDouble(text, v)) {
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
    return v;
}

qint64 roundToInt64(double v) {
    // Variants round half to even when a float becomes an integer.
    const double r = std::nearbyint(v);
    // The upper bound is 2^63 itself and is excluded, since the largest qint64 has no exact
    // double. Written as a negation so that NaN, which fails both comparisons, overflows as well.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
        overflowError();
    }
    return qint64(r);
}

qint64 textToInteger(const QString& text) {
    bool ok = false;
    // Whole numbers are read directly first, because a double would lose digits beyond 2^53:
    // 9007199254740993 would become 9007199254740992.
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok) {
        return v;
    }
    double d = 0;
    if (tryTextToDouble(text, d)) {
        return roundToInt64(d);
    }
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        // The same -1 that a Boolean true gives in toInt64.
        return -1;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return 0;
    }
    throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

}  // namespace

Value::Value(const QList<Value>& items) : data_(std::make_shared<QList<Value>>(items)) {}

Value Value::null() {
    Value v;
    // A default Value is Empty; Null is a separate state, and equals keeps the two apart.
    v.data_ = NullTag{};
    return v;
}

Value Value::fromInt16(qint16 v) {
    Value r;
    // Assigning a qint16 selects the Int16 alternative, so type() reports Int16 and not Int32.
    r.data_ = v;
    return r;
}

ValueType Value::type() const {
    // The cases follow the order of the alternatives in data_. A change to that order must be
    // repeated here, or the std::get calls chosen by type() would throw.
    switch (data_.index()) {
        case 0:
            return ValueType::Empty;
        case 1:
            return ValueType::Null;
        case 2:
            return ValueType::Boolean;
        case 3:
            return ValueType::Int16;
        case 4:
            return ValueType::Int32;
        case 5:
            return ValueType::Int64;
        case 6:
            return ValueType::Double;
        case 7:
            return ValueType::DateTime;
        case 8:
            return ValueType::Text;
        case 9:
            return ValueType::Blob;
        default:
            return ValueType::Array;
    }
}

bool Value::isNumeric() const {
    switch (type()) {
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
        case ValueType::Double:
            return true;
        default:
            return false;
    }
}

QString Value::typeName() const {
    switch (type()) {
        case ValueType::Empty:
            return QStringLiteral("Empty");
        case ValueType::Null:
            return QStringLiteral("Null");
        case ValueType::Boolean:
            return QStringLiteral("Boolean");
        case ValueType::Int16:
            return QStringLiteral("Smallint");
        case ValueType::Int32:
            return QStringLiteral("Integer");
        case ValueType::Int64:
            return QStringLiteral("Int64");
        case ValueType::Double:
            return QStringLiteral("Double");
        case ValueType::DateTime:
            return QStringLiteral("Date");
        case ValueType::Text:
            return QStringLiteral("String");
        case ValueType::Blob:
            return QStringLiteral("Array Byte");
        case ValueType::Array:
            return QStringLiteral("Array Variant");
    }
    return QString();
}

QString Value::toText() const {
    switch (type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return QString();
        case ValueType::Boolean:
            return std::get<bool>(data_) ? QStringLiteral("True") : QStringLiteral("False");
        case ValueType::Int16:
            return QString::number(std::get<qint16>(data_));
        case ValueType::Int32:
            return QString::number(std::get<qint32>(data_));
        case ValueType::Int64:
            return QString::number(std::get<qint64>(data_));
        case ValueType::Double:
            // With the regional decimal separator, as the suite's variants.
            return floatToText(std::get<double>(data_), &application().formatSettings());
        case ValueType::DateTime:
            return dateTimeToText(std::get<DateTime>(data_));
        case ValueType::Text:
            return std::get<QString>(data_);
        case ValueType::Blob:
            // Each byte becomes the one character with the same code, so bytes of any value are
            // accepted.
            return QString::fromLatin1(std::get<QByteArray>(data_));
        case ValueType::Array:
            castError(*this, QStringLiteral("String"));
    }
    return QString();
}

qint64 Value::toInt64() const {
    switch (type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return 0;
        case ValueType::Boolean:
            return std::get<bool>(data_) ? -1 : 0;
        case ValueType::Int16:
            return std::get<qint16>(data_);
        case ValueType::Int32:
            return std::get<qint32>(data_);
        case ValueType::Int64:
            return std::get<qint64>(data_);
        case ValueType::Double:
            // Goes through the rounding and range check: 2.5 gives 2, and 1e19 throws an overflow.
            return roundToInt64(std::get<double>(data_));
        case ValueType::DateTime:
            return roundToInt64(std::get<DateTime>(data_).days());
        case ValueType::Text:
            return textToInteger(std::get<QString>(data_));
        default:
            castError(*this, QStringLiteral("Int64"));
    }
}

qint32 Value::toInt() const {
    // Checked before toInt64 so that the error names Integer as the target and not Int64.
    if (type() == ValueType::Blob || type() == ValueType::Array) {
        castError(*this, QStringLiteral("Integer"));
    }
    const qint64 v = toInt64();
    // The range is tested on the 64-bit result, before narrowing could wrap it: 3000000000 throws
    // instead of turning negative.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) {
        overflowError();
    }
    return qint32(v);
}

qint16 Value::toInt16() const {
    if (type() == ValueType::Blob || type() == ValueType::Array) {
        castError(*this, QStringLiteral("Smallint"));
    }
    // Texts and doubles are rounded first and checked afterwards, so 32767.4 becomes 32767 while
    // 32768 overflows.
    const qint64 v = toInt64();
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) {
        overflowError();
    }
    return qint16(v);
}

double Value::toDouble() const {
    switch (type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return 0.0;
        case ValueType::Boolean:
            // True is -1 here as in toInt64, so a Boolean gives the same number by either path.
            return std::get<bool>(data_) ? -1.0 : 0.0;
        case ValueType::Int16:
            return std::get<qint16>(data_);
        case ValueType::Int32:
            return std::get<qint32>(data_);
        case ValueType::Int64:
            return double(std::get<qint64>(data_));
        case ValueType::Double:
            return std::get<double>(data_);
        case ValueType::DateTime:
            return std::get<DateTime>(data_).days();
        case ValueType::Text:
            return textToDouble(std::get<QString>(data_));
        default:
            castError(*this, QStringLiteral("Double"));
    }
}

DateTime Value::toDateTime() const {
    switch (type()) {
        case ValueType::DateTime:
            return std::get<DateTime>(data_);
        case ValueType::Text:
            // Text is read as a date and never as a day count, unlike the numeric types below.
            return textToDate(std::get<QString>(data_).trimmed());
        case ValueType::Blob:
        case ValueType::Array:
            castError(*this, QStringLiteral("Date"));
        default:
            // Numbers count as days, so 1.5 is a day and a half; Empty and Null give day count 0.
            return DateTime(toDouble());
    }
}

bool Value::toBool() const {
    switch (type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return false;
        case ValueType::Boolean:
            return std::get<bool>(data_);
        case ValueType::Text: {
            const QString t = std::get<QString>(data_).trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
                return true;
            }
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
                return false;
            }
            double d = 0;
            // After the two words, a number is accepted: "0" is false and "2" is true. Blank text
            // matches none of these and throws.
            if (tryTextToDouble(t, d)) {
                return d != 0.0;
            }
            throw ConversionError(QStringLiteral("'%1' is not a valid boolean value").arg(t));
        }
        case ValueType::Blob:
        case ValueType::Array:
            castError(*this, QStringLiteral("Boolean"));
        default:
            return toDouble() != 0.0;
    }
}

QByteArray Value::toBlob() const {
    switch (type()) {
        case ValueType::Empty:
        case ValueType::Null:
            return QByteArray();
        case ValueType::Blob:
            return std::get<QByteArray>(data_);
        case ValueType::Text:
            // Text is stored as UTF-8, so a character outside ASCII takes more than one byte.
            return std::get<QString>(data_).toUtf8();
        default:
            castError(*this, QStringLiteral("Array Byte"));
    }
}

const QList<Value>& Value::toArray() const {
    if (type() != ValueType::Array) {
        castError(*this, QStringLiteral("Array Variant"));
    }
    // A reference into the shared list, without a copy. Code that wants to change items must use
    // array(), which separates the list first.
    return *std::get<Array>(data_);
}

QList<Value>& Value::array() {
    if (type() != ValueType::Array) {
        castError(*this, QStringLiteral("Array Variant"));
    }
    Array& items = std::get<Array>(data_);
    // Other values may point to the same list, so it is copied before being handed out for
    // writing. The copy is shallow: nested arrays stay shared until array() is called on them.
    if (items.use_count() > 1) {
        items = std::make_shared<QList<Value>>(*items);
    }
    return *items;
}

bool Value::equals(const Value& other) const {
    const ValueType a = type();
    const ValueType b = other.type();
    // Empty equals only Empty and Null only Null, so neither matches 0 or an empty text although
    // both convert to those.
    if (a == ValueType::Empty || b == ValueType::Empty) {
        return a == b;
    }
    if (a == ValueType::Null || b == ValueType::Null) {
        return a == b;
    }
    if (a == ValueType::Array || b == ValueType::Array) {
        if (a != b) {
            return false;
        }
        const QList<Value>& x = toArray();
        const QList<Value>& y = other.toArray();
        if (x.size() != y.size()) {
            return false;
        }
        for (qsizetype i = 0; i < x.size(); ++i) {
            // Items are compared by these same rules, so arrays holding Int32 1 and Double 1.0 are
            // equal.
            if (!x[i].equals(y[i])) {
                return false;
            }
        }
        return true;
    }
    if (a == ValueType::Blob || b == ValueType::Blob) {
        return a == b && toBlob() == other.toBlob();
    }
    if (a == ValueType::Text && b == ValueType::Text) {
        // Two texts are compared exactly, so "1" and "1.0" differ even though each equals the
        // number 1.
        return std::get<QString>(data_) == std::get<QString>(other.data_);
    }
    if (a == ValueType::Text || b == ValueType::Text) {
        const Value& text = a == ValueType::Text ? *this : other;
        const Value& number = a == ValueType::Text ? other : *this;
        double d = 0;
        // Text that is not a number makes the values unequal instead of throwing. Since true
        // counts as -1, a Boolean true equals "-1" but not "True".
        return tryTextToDouble(text.toText(), d) && d == number.toDouble();
    }
    if (a != ValueType::Double && b != ValueType::Double && a != ValueType::DateTime &&
        b != ValueType::DateTime) {
        // Integers and booleans are compared as 64-bit integers, because doubles would make
        // 9007199254740993 and 9007199254740992 equal.
        return toInt64() == other.toInt64();
    }
    // Dates are compared by their day count, so a date also equals a number with the same count.
    // NaN equals nothing, itself included.
    return toDouble() == other.toDouble();
}

}  // namespace zx
