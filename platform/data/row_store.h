#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "platform/data/field.h"
#include "platform/data/value.h"

namespace zx {

using Record = std::vector<Value>;  // one value per field, in field order

// Records kept by column, each cell in the form its column's type stores:
// numbers and dates unboxed, texts as indexes into one pool of shared strings.
// Values are made when asked for. A cell may hold any value: one that is not
// of its column's type (an empty, a text in a number column) is kept aside
// as it is, so what is read back is always what was written.
class RowStore {
  public:
    RowStore() = default;
    // One column per type; Unknown columns keep whole values.
    explicit RowStore(const std::vector<FieldType>& types);

    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return rows_; }
    // As a list of records: the record of a row is made when asked for.
    bool empty() const { return rows_ == 0; }
    size_t size() const { return size_t(rows_); }
    Record operator[](int row) const { return record(row); }
    FieldType columnType(int column) const { return columns_[size_t(column)].type; }
    void reserve(int rows);

    // A new last row, every cell null; returns its number.
    int appendRow();
    // A new last row; missing cells are null, surplus ones dropped.
    int appendRecord(const Record& values);

    Value value(int row, int column) const;
    // True when every cell of the column is null or of the column's type.
    bool onlyTyped(int column) const;
    bool isNull(int row, int column) const;
    void set(int row, int column, const Value& value);
    Record record(int row) const;
    void setRecord(int row, const Record& values);
    void clearRow(int row);  // every cell null

    // Fast paths for filling from a decoder: the value written must be of the
    // column's stored kind.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, qint64 value);  // integer, boolean columns
    void setReal(int row, int column, double value);    // float, date columns

    // Puts the columns in a new order: column i becomes the old column
    // sources[i], or a null column of types[i] when that is -1. Old columns
    // not named are dropped.
    void arrange(const std::vector<int>& sources, const std::vector<FieldType>& types);
    // Gives a column a new type; every cell goes through convert, which
    // returns false to keep the value as it is.
    using Converter = std::function<bool(const Value& in, Value& out)>;
    void convertColumn(int column, FieldType type, const Converter& convert);
    // Gives back the room reserved for rows that never came.
    void squeeze();

  private:
    enum class Kind : quint8 { Narrow, Wide, Text, Any };
    struct Column {
        FieldType type = FieldType::Unknown;
        Kind kind = Kind::Any;
        ValueType stored = ValueType::Empty;  // of Narrow and Wide cells
        std::vector<quint32> narrow;          // small integers, booleans, text ids
        std::vector<quint64> wide;            // 64-bit integers, doubles, dates
        std::vector<Value> any;
        std::vector<quint64> nulls;  // one bit a row; also set for cells kept aside
        QHash<int, Value> aside;     // cells not of the column's type
    };

    static bool nullBit(const Column& c, int row) {
        return (c.nulls[size_t(row) >> 6] >> (row & 63)) & 1;
    }
    static void setNullBit(Column& c, int row, bool on);
    quint32 intern(const QString& text);
    bool storeTyped(Column& c, int row, const Value& value);
    void grow(Column& c);
    Column nullColumn(FieldType type) const;  // every cell of every row null

    std::vector<Column> columns_;
    int rows_ = 0;
    // Pooled strings, shared by every cell that holds the same text; id n is
    // strings_[n - 1], and id 0 the null string, kept apart from the empty one.
    std::vector<QString> strings_;
    QHash<QString, quint32> stringIds_;
};

}  // namespace zx
