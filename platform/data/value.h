#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <variant>

#include "platform/runtime/date_time.h"

namespace zx {

enum class ValueType {
    Empty,
    Null,
    Boolean,
    Int16,
    Int32,
    Int64,
    Double,
    DateTime,
    Text,
    Blob,
    Array
};

// The one value type of fields, parameters and the wire: a variant as the
// suite's data layer knows it. Empty is "unassigned", Null is SQL NULL.
class Value {
  public:
    Value() = default;  // empty
    static Value null();
    Value(bool v) : data_(v) {}
    Value(int v) : data_(qint32(v)) {}
    Value(qint64 v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(DateTime v) : data_(v) {}
    Value(const QString& v) : data_(v) {}
    Value(const char* utf8) : data_(QString::fromUtf8(utf8)) {}
    Value(const QByteArray& blob) : data_(blob) {}
    Value(const QList<Value>& items);
    static Value fromInt16(qint16 v);

    ValueType type() const;
    bool isEmpty() const { return type() == ValueType::Empty; }
    bool isNull() const { return type() == ValueType::Null; }
    bool isNullOrEmpty() const { return isEmpty() || isNull(); }
    bool isNumeric() const;  // integers and doubles
    bool isText() const { return type() == ValueType::Text; }
    bool isArray() const { return type() == ValueType::Array; }

    // Conversions as the suite's variants make them; a value that cannot be
    // converted raises VariantError ("Could not convert variant of type (X)
    // into type (Y)") or, for text that is no number or date, ConversionError.
    // Null and empty convert to 0, "" and false.
    QString toText() const;
    qint16 toInt16() const;
    qint32 toInt() const;
    qint64 toInt64() const;
    double toDouble() const;
    DateTime toDateTime() const;
    bool toBool() const;
    QByteArray toBlob() const;
    const QList<Value>& toArray() const;  // VariantError when not an array
    QList<Value>& array();                // same, for changing the elements

    // Variant equality: numbers (and dates) by value, texts by text, null
    // equals only null; a number against a text compares the text's number.
    bool equals(const Value& other) const;
    friend bool operator==(const Value& a, const Value& b) { return a.equals(b); }

    // Name of the variant type, for messages ("Integer", "String", ...).
    QString typeName() const;

  private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using Array = std::shared_ptr<QList<Value>>;
    std::variant<std::monostate, NullTag, bool, qint16, qint32, qint64, double, DateTime, QString,
                 QByteArray, Array>
        data_;
};

}  // namespace zx
