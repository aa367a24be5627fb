/*
 * Reads and writes one column of a dataset's current record, converting between the column's
 * declared type and strings, numbers, dates and raw bytes. No record data is held here: reads
 * fetch the value from the dataset by column index, and the setters go through setValue, where
 * coerce shapes the value before the dataset gets it. Empty values are stored as null. Display
 * text uses the column's pattern where one applies and otherwise falls back to the plain text
 * form.
 */
#include "platform/data/field.h"

#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {

namespace {

bool isTextType(FieldType type) {
    switch (type) {
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::WideString:
        case FieldType::Memo:
            return true;
        default:
            return false;
    }
}

bool isNumberType(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Currency:
            return true;
        default:
            return false;
    }
}

bool isDateType(FieldType type) {
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

// Both bounds are inclusive. The check has to run on the 64-bit value before the caller narrows
// it: 40000 cast straight to qint16 would wrap to -25536 and be stored without an error.
qint64 checkedRange(const Field& field, qint64 v, qint64 low, qint64 high) {
    if (v < low || v > high) {
        throw ConversionError(
            QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                .arg(v)
                .arg(field.fieldName())
                .arg(low)
                .arg(high));
    }
    return v;
}

}  // namespace

QString fieldTypeName(FieldType type) {
    // A number outside the enum falls out of the switch and gives a null string. LargeInt is
    // spelled "Largeint" here, so the text can't be derived from the enumerator's name.
    switch (type) {
        case FieldType::Unknown:
            return QStringLiteral("Unknown");
        case FieldType::SmallInt:
            return QStringLiteral("SmallInt");
        case FieldType::Integer:
            return QStringLiteral("Integer");
        case FieldType::Word:
            return QStringLiteral("Word");
        case FieldType::LargeInt:
            return QStringLiteral("Largeint");
        case FieldType::Boolean:
            return QStringLiteral("Boolean");
        case FieldType::Float:
            return QStringLiteral("Float");
        case FieldType::Currency:
            return QStringLiteral("Currency");
        case FieldType::Date:
            return QStringLiteral("Date");
        case FieldType::Time:
            return QStringLiteral("Time");
        case FieldType::DateTime:
            return QStringLiteral("DateTime");
        case FieldType::String:
            return QStringLiteral("String");
        case FieldType::FixedChar:
            return QStringLiteral("FixedChar");
        case FieldType::WideString:
            return QStringLiteral("WideString");
        case FieldType::Memo:
            return QStringLiteral("Memo");
        case FieldType::Blob:
            return QStringLiteral("Blob");
        case FieldType::Graphic:
            return QStringLiteral("Graphic");
    }
    return QString();
}

Field::Field(Dataset* dataset, int index, FieldDef def)
    : dataset_(dataset), index_(index), def_(std::move(def)) {}

Value Field::coerce(const Value& value) const {
    // Null and empty input end here, so an empty string is stored as null even in a text field and
    // the conversions below don't have to deal with it.
    if (value.isNullOrEmpty()) {
        return Value::null();
    }
    switch (def_.type) {
        case FieldType::SmallInt:
            return Value::fromInt16(qint16(checkedRange(*this, value.toInt64(), -32768, 32767)));
        case FieldType::Integer:
            return Value(int(checkedRange(*this, value.toInt64(), -2147483648LL, 2147483647LL)));
        case FieldType::Word:
            // Stored as int because a signed 16-bit value could not hold 32768 to 65535.
            return Value(int(checkedRange(*this, value.toInt64(), 0, 65535)));
        case FieldType::LargeInt:
            return Value(value.toInt64());
        case FieldType::Boolean:
            return Value(value.toBool());
        case FieldType::Float:
        case FieldType::Currency:
            return Value(value.toDouble());
        case FieldType::Date:
            return Value(value.toDateTime().dateOnly());
        case FieldType::Time:
            return Value(DateTime(value.toDateTime().timeOfDay()));
        case FieldType::DateTime:
            return Value(value.toDateTime());
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::FixedChar: {
            QString text = value.toText();
            // A size of 0 means no limit and no padding. With size 5, "ABCDEFG" is cut to "ABCDE"
            // without an error, and "AB" gets three trailing blanks in a FixedChar field but stays
            // "AB" in the other two types. QString counts UTF-16 units, so a character outside the
            // basic plane uses up two.
            if (def_.size > 0) {
                if (text.size() > def_.size) {
                    text.truncate(def_.size);
                } else if (def_.type == FieldType::FixedChar && text.size() < def_.size) {
                    text = text.leftJustified(def_.size, QLatin1Char(' '));
                }
            }
            return Value(text);
        }
        case FieldType::Memo:
            return Value(value.toText());
        case FieldType::Blob:
        case FieldType::Graphic:
            return Value(value.toBlob());
        // An untyped column has nothing to convert to, so the value passes through as given.
        case FieldType::Unknown:
            return value;
    }
    return value;
}

Value Field::value() const {
    return dataset_->currentValue(index_);
}

void Field::setValue(const Value& value) {
    dataset_->setCurrentValue(index_, coerce(value));
}

bool Field::isNull() const {
    return value().isNullOrEmpty();
}

void Field::clear() {
    dataset_->setCurrentValue(index_, Value::null());
}

QString Field::asString() const {
    const Value v = value();
    if (v.isNullOrEmpty()) {
        return QString();
    }
    switch (def_.type) {
        case FieldType::Date:
            return dateToText(v.toDateTime());
        case FieldType::Time:
            return formatDateTime(QStringLiteral("hh:nn:ss"), v.toDateTime());
        default:
            return v.toText();
    }
}

void Field::setAsString(const QString& text) {
    // For a number, date or Boolean field, empty text means no value and must not reach the
    // parsers below. A text field lets it through to coerce.
    if (text.isEmpty() && !isTextType(def_.type)) {
        clear();
        return;
    }
    if (isNumberType(def_.type)) {
        // Whole numbers skip double, which is exact only up to 2^53: 9007199254740993 would come
        // back as 9007199254740992. The range of the field's own type is checked later, in coerce.
        if (def_.type == FieldType::Float || def_.type == FieldType::Currency) {
            setValue(Value(textToFloat(text)));
        } else {
            setValue(Value(textToInt64(text)));
        }
        return;
    }
    if (isDateType(def_.type)) {
        setValue(Value(textToDate(text)));
        return;
    }
    setValue(Value(text));
}

qint32 Field::asInteger() const {
    return value().toInt();
}
void Field::setAsInteger(qint32 v) {
    // Converted like other writes, so 40000 for a SmallInt field throws ConversionError before the
    // dataset is touched.
    setValue(Value(int(v)));
}
double Field::asFloat() const {
    return value().toDouble();
}
void Field::setAsFloat(double v) {
    setValue(Value(v));
}
DateTime Field::asDateTime() const {
    return value().toDateTime();
}
void Field::setAsDateTime(DateTime v) {
    setValue(Value(v));
}
bool Field::asBoolean() const {
    return value().toBool();
}
void Field::setAsBoolean(bool v) {
    setValue(Value(v));
}
QByteArray Field::asBytes() const {
    return value().toBlob();
}

QString Field::displayText() const {
    const Value v = value();
    if (v.isNullOrEmpty()) {
        return QString();
    }
    // The pattern affects numbers and dates only; a Boolean, text or blob field that has one still
    // shows asString.
    if (!def_.displayFormat.isEmpty()) {
        if (isNumberType(def_.type)) {
            return formatFloat(def_.displayFormat, v.toDouble());
        }
        if (isDateType(def_.type)) {
            return formatDateTime(def_.displayFormat, v.toDateTime());
        }
    }
    return asString();
}

}  // namespace zx
