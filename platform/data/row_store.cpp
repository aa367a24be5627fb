/*
 * Stores a table column by column, packing cells into 32-bit or 64-bit words and building Value
 * objects only on reading. layoutOf picks a column's form, appendRow lengthens every column
 * together, and set either packs a value through storeTyped or keeps it whole in the column's
 * aside map. Texts become ids in a string pool shared by all columns, which only grows. Outside
 * Any columns, a clear null bit means that the packed word counts, and a set one that the cell is
 * null or lies in aside; value and isNull depend on this.
 */
#include "platform/data/row_store.h"

#include <bit>

namespace zx {

namespace {

struct Layout {
    // These numbers are cast straight to RowStore::Kind, so they must follow the order of its
    // enumerators.
    int kind;  // 0 narrow, 1 wide, 2 text, 3 any
    ValueType stored;
};

Layout layoutOf(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
            return {0, ValueType::Int16};
        case FieldType::Integer:
        case FieldType::Word:
            return {0, ValueType::Int32};
        case FieldType::Boolean:
            return {0, ValueType::Boolean};
        case FieldType::LargeInt:
            return {1, ValueType::Int64};
        case FieldType::Float:
        case FieldType::Currency:
            return {1, ValueType::Double};
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return {1, ValueType::DateTime};
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::WideString:
        case FieldType::Memo:
            return {2, ValueType::Text};
        // Types without a packed form keep whole Values; such columns have no null bits and no
        // aside entries.
        default:
            return {3, ValueType::Empty};
    }
}

}  // namespace

RowStore::RowStore(const std::vector<FieldType>& types) {
    columns_.reserve(types.size());
    for (FieldType type : types) {
        Column c;
        c.type = type;
        const Layout layout = layoutOf(type);
        c.kind = Kind(layout.kind);
        c.stored = layout.stored;
        columns_.push_back(std::move(c));
    }
}

void RowStore::reserve(int rows) {
    for (Column& c : columns_) {
        switch (c.kind) {
            case Kind::Narrow:
            // Text columns keep their pool ids in narrow, so they share the storage of the small
            // integers.
            case Kind::Text:
                c.narrow.reserve(size_t(rows));
                break;
            case Kind::Wide:
                c.wide.reserve(size_t(rows));
                break;
            case Kind::Any:
                c.any.reserve(size_t(rows));
                break;
        }
        if (c.kind != Kind::Any) {
            // One bit a row, rounded up to whole words: 64 rows need one word, 65 need two.
            c.nulls.reserve((size_t(rows) + 63) / 64);
        }
    }
}

// Row 70 is bit 6 of word 1: 70 >> 6 is 1 and 70 & 63 is 6. The word must already exist, which
// grow and nullColumn see to.
void RowStore::setNullBit(Column& c, int row, bool on) {
    quint64& word = c.nulls[size_t(row) >> 6];
    const quint64 bit = quint64(1) << (row & 63);
    word = on ? (word | bit) : (word & ~bit);
}

void RowStore::grow(Column& c) {
    switch (c.kind) {
        case Kind::Narrow:
        case Kind::Text:
            c.narrow.push_back(0);
            break;
        case Kind::Wide:
            c.wide.push_back(0);
            break;
        case Kind::Any:
            c.any.push_back(Value::null());
            return;
    }
    // rows_ is still the index of the row being added, so a new word is needed just when it is a
    // multiple of 64: at row 0, 64, 128 and so on.
    if ((rows_ & 63) == 0) {
        c.nulls.push_back(0);
    }
    setNullBit(c, rows_, true);
}

int RowStore::appendRow() {
    for (Column& c : columns_) {
        grow(c);
    }
    // rows_ goes up only after every column has grown, because grow uses the old count as the new
    // row's index.
    return rows_++;
}

int RowStore::appendRecord(const Record& values) {
    const int row = appendRow();
    // The row starts out all null, so cells beyond the shorter of the two lengths need no writing.
    const size_t n = std::min(values.size(), columns_.size());
    for (size_t i = 0; i < n; ++i) {
        set(row, int(i), values[i]);
    }
    return row;
}

// Returns the id of a text, adding it to the pool if it is new. Ids start at 1 because 0 stands
// for the null string; an empty string that is not null gets an id of its own.
quint32 RowStore::intern(const QString& text) {
    if (text.isNull()) {
        return 0;
    }
    // A few strings are compared one by one: most results hold a row or
    // two, and a hash would cost more to make and free than to search.
    constexpr size_t kScanned = 32;
    if (strings_.size() < kScanned) {
        for (size_t i = 0; i < strings_.size(); ++i) {
            if (strings_[i] == text) {
                return quint32(i + 1);
            }
        }
        strings_.push_back(text);
        // The 32nd distinct string moves the whole pool into the hash at once, with ids 1 to 32.
        // From then on each new string must go into both containers, since the scan above no
        // longer runs.
        if (strings_.size() == kScanned) {
            for (size_t i = 0; i < strings_.size(); ++i) {
                stringIds_.insert(strings_[i], quint32(i + 1));
            }
        }
        return quint32(strings_.size());
    }
    auto it = stringIds_.constFind(text);
    if (it != stringIds_.constEnd()) {
        return it.value();
    }
    strings_.push_back(text);
    const auto id = quint32(strings_.size());
    stringIds_.insert(text, id);
    return id;
}

bool RowStore::storeTyped(Column& c, int row, const Value& value) {
    // The type must match exactly and nothing is converted: an Int32 written to a SmallInt column
    // goes to aside, even if it would fit, and so reads back as an Int32.
    if (value.type() != c.stored) {
        return false;
    }
    switch (c.stored) {
        case ValueType::Int16:
            // Sign-extended before packing, so -1 is stored as 0xFFFFFFFF and narrows back to -1
            // in value().
            c.narrow[size_t(row)] = quint32(qint32(value.toInt16()));
            break;
        case ValueType::Int32:
            c.narrow[size_t(row)] = quint32(value.toInt());
            break;
        case ValueType::Boolean:
            c.narrow[size_t(row)] = value.toBool() ? 1 : 0;
            break;
        case ValueType::Int64:
            c.wide[size_t(row)] = quint64(value.toInt64());
            break;
        case ValueType::Double:
            // The bits are kept, not the number converted, so fractions and negative zero come
            // back exactly.
            c.wide[size_t(row)] = std::bit_cast<quint64>(value.toDouble());
            break;
        case ValueType::DateTime:
            c.wide[size_t(row)] = std::bit_cast<quint64>(value.toDateTime().days());
            break;
        case ValueType::Text:
            c.narrow[size_t(row)] = intern(value.toText());
            break;
        default:
            return false;
    }
    return true;
}

void RowStore::set(int row, int column, const Value& value) {
    Column& c = columns_[size_t(column)];
    if (c.kind == Kind::Any) {
        c.any[size_t(row)] = value;
        return;
    }
    // A value kept aside earlier must go first, or it would stay in the map after the cell gets a
    // packed value or a null.
    if (!c.aside.isEmpty()) {
        c.aside.remove(row);
    }
    if (storeTyped(c, row, value)) {
        setNullBit(c, row, false);
        return;
    }
    setNullBit(c, row, true);
    // A null is told by its bit alone, so aside never holds one. An Empty value does go there,
    // which keeps it distinct from Null on reading.
    if (!value.isNull()) {
        c.aside.insert(row, value);
    }
}

void RowStore::setText(int row, int column, const QString& text) {
    Column& c = columns_[size_t(column)];
    // The column must be a Text one, as the id is written without a check. A null string is stored
    // as id 0 with the null bit clear, so the cell reads back as a null text and not as Null.
    c.narrow[size_t(row)] = intern(text);
    setNullBit(c, row, false);
}

void RowStore::setNumber(int row, int column, qint64 value) {
    Column& c = columns_[size_t(column)];
    if (c.kind == Kind::Wide) {
        c.wide[size_t(row)] = quint64(value);
    } else {
        c.narrow[size_t(row)] = quint32(qint32(value));
    }
    setNullBit(c, row, false);
}

void RowStore::setReal(int row, int column, double value) {
    Column& c = columns_[size_t(column)];
    // Serves float and date columns alike, since a date is stored as the bits of its day count.
    // The column must be a Wide one.
    c.wide[size_t(row)] = std::bit_cast<quint64>(value);
    setNullBit(c, row, false);
}

bool RowStore::onlyTyped(int column) const {
    const Column& c = columns_[size_t(column)];
    // Any columns give false whatever they hold. A cell holding Empty also makes the answer false,
    // since it sits in aside.
    return c.kind != Kind::Any && c.aside.isEmpty();
}

bool RowStore::isNull(int row, int column) const {
    const Column& c = columns_[size_t(column)];
    if (c.kind == Kind::Any) {
        return c.any[size_t(row)].isNullOrEmpty();
    }
    if (!nullBit(c, row)) {
        return false;
    }
    if (c.aside.isEmpty()) {
        return true;
    }
    const auto it = c.aside.constFind(row);
    // The null bit is set for cells kept aside too, so the map decides: a text in a number column
    // is not null, an Empty is.
    return it == c.aside.constEnd() || it.value().isNullOrEmpty();
}

Value RowStore::value(int row, int column) const {
    const Column& c = columns_[size_t(column)];
    if (c.kind == Kind::Any) {
        return c.any[size_t(row)];
    }
    if (nullBit(c, row)) {
        if (!c.aside.isEmpty()) {
            const auto it = c.aside.constFind(row);
            if (it != c.aside.constEnd()) {
                return it.value();
            }
        }
        return Value::null();
    }
    switch (c.stored) {
        case ValueType::Int16:
            return Value::fromInt16(qint16(qint32(c.narrow[size_t(row)])));
        case ValueType::Int32:
            return Value(int(qint32(c.narrow[size_t(row)])));
        case ValueType::Boolean:
            return Value(c.narrow[size_t(row)] != 0);
        case ValueType::Int64:
            return Value(qint64(c.wide[size_t(row)]));
        case ValueType::Double:
            return Value(std::bit_cast<double>(c.wide[size_t(row)]));
        case ValueType::DateTime:
            return Value(DateTime(std::bit_cast<double>(c.wide[size_t(row)])));
        case ValueType::Text: {
            const quint32 id = c.narrow[size_t(row)];
            return Value(id ? strings_[id - 1] : QString());
        }
        default:
            return Value::null();
    }
}

Record RowStore::record(int row) const {
    Record out;
    out.reserve(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) {
        out.push_back(value(row, int(i)));
    }
    return out;
}

void RowStore::setRecord(int row, const Record& values) {
    // Unlike appendRecord, this overwrites every cell: those beyond the end of values become null
    // instead of keeping their old content.
    for (size_t i = 0; i < columns_.size(); ++i) {
        set(row, int(i), i < values.size() ? values[i] : Value::null());
    }
}

void RowStore::clearRow(int row) {
    for (size_t i = 0; i < columns_.size(); ++i) {
        set(row, int(i), Value::null());
    }
}

RowStore::Column RowStore::nullColumn(FieldType type) const {
    Column c;
    c.type = type;
    const Layout layout = layoutOf(type);
    c.kind = Kind(layout.kind);
    c.stored = layout.stored;
    switch (c.kind) {
        case Kind::Narrow:
        case Kind::Text:
            c.narrow.assign(size_t(rows_), 0);
            break;
        case Kind::Wide:
            c.wide.assign(size_t(rows_), 0);
            break;
        case Kind::Any:
            c.any.assign(size_t(rows_), Value::null());
            return c;
    }
    // Sets the spare bits past the last row as well. They do no harm, because grow sets the bit of
    // each new row anyway.
    c.nulls.assign((size_t(rows_) + 63) / 64, ~quint64(0));
    return c;
}

void RowStore::arrange(const std::vector<int>& sources, const std::vector<FieldType>& types) {
    // The old columns are moved out whole and then into their new places, so reordering copies no
    // cells. Only a repeated source is copied cell by cell.
    std::vector<Column> old = std::move(columns_);
    std::vector<bool> taken(old.size(), false);
    columns_.clear();
    columns_.reserve(sources.size());
    const int rows = rows_;
    for (size_t i = 0; i < sources.size(); ++i) {
        const int s = sources[i];
        if (s >= 0 && size_t(s) < old.size() && !taken[size_t(s)]) {
            taken[size_t(s)] = true;
            columns_.push_back(std::move(old[size_t(s)]));
            continue;
        }
        // Also reached for a repeated source. With sources {2, 0, 2}, the third column starts as
        // nulls of types[2] and is then filled from new column 0, which took over old column 2.
        columns_.push_back(nullColumn(i < types.size() ? types[i] : FieldType::Unknown));
        if (s >= 0 && size_t(s) < old.size()) {
            // The same source twice: the second one is a copy of the first.
            const int from = int(i);
            for (size_t j = 0; j < i; ++j) {
                if (sources[j] == s) {
                    for (int r = 0; r < rows; ++r) {
                        set(r, from, value(r, int(j)));
                    }
                    break;
                }
            }
        }
    }
}

void RowStore::convertColumn(int column, FieldType type, const Converter& convert) {
    Column& current = columns_[size_t(column)];
    const Layout layout = layoutOf(type);
    // With the same storage form, as from Integer to Word, the cells can stay where they are and
    // only those that convert changes are written.
    if (Kind(layout.kind) == current.kind && layout.stored == current.stored) {
        current.type = type;
        for (int r = 0; r < rows_; ++r) {
            const Value in = value(r, column);
            Value out;
            // The types are compared as well, because equals treats an Int32 5 and a Double 5.0 as
            // the same.
            if (convert(in, out) && !(out.type() == in.type() && out.equals(in))) {
                set(r, column, out);
            }
        }
        return;
    }
    Column fresh = nullColumn(type);
    // The new column must be in place before the loop, since set writes to whatever columns_ holds
    // at this index.
    std::swap(columns_[size_t(column)], fresh);
    const int rows = rows_;
    // fresh now holds the old cells; read them through a store of one column.
    RowStore old;
    old.columns_.push_back(std::move(fresh));
    old.rows_ = rows;
    if (old.columns_[0].kind == Kind::Text) {
        // Text ids mean nothing without their pool, and the temporary store looks them up in its
        // own strings_. Other kinds do without this copy.
        old.strings_ = strings_;
    }
    for (int r = 0; r < rows; ++r) {
        const Value in = old.value(r, 0);
        Value out;
        set(r, column, convert(in, out) ? out : in);
    }
}

void RowStore::squeeze() {
    for (Column& c : columns_) {
        c.narrow.shrink_to_fit();
        c.wide.shrink_to_fit();
        c.any.shrink_to_fit();
        c.nulls.shrink_to_fit();
    }
    strings_.shrink_to_fit();
}

}  // namespace zx
