#pragma once

#include <QString>

#include "platform/data/value.h"

namespace zx {

class Dataset;

enum class FieldType {
    Unknown,
    SmallInt,  // 16-bit signed
    Integer,   // 32-bit signed
    Word,
    LargeInt,  // 64-bit signed
    Boolean,
    Float,
    Currency,
    Date,
    Time,
    DateTime,
    String,     // text of at most size characters
    FixedChar,  // blank-padded fixed-length text
    WideString,
    Memo,
    Blob,
    Graphic,
};

enum class FieldKind { Data, Calculated, Lookup };

QString fieldTypeName(FieldType type);

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    bool required = false;
    FieldKind kind = FieldKind::Data;
    QString displayLabel{};
    QString displayFormat{};  // number or date pattern for display ("$ #,##0.00")
    int displayWidth = 0;
    bool visible = true;
};

// A column of a dataset, read and written on the dataset's current record.
// Owned by its dataset.
class Field {
  public:
    Field(Dataset* dataset, int index, FieldDef def);

    Dataset* dataset() const { return dataset_; }
    int index() const { return index_; }
    const FieldDef& def() const { return def_; }
    const QString& fieldName() const { return def_.name; }
    FieldType dataType() const { return def_.type; }
    int size() const { return def_.size; }
    bool required() const { return def_.required; }
    FieldKind kind() const { return def_.kind; }
    bool isCalculated() const { return def_.kind != FieldKind::Data; }
    QString displayLabel() const {
        return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel;
    }
    void setDisplayLabel(const QString& label) { def_.displayLabel = label; }
    const QString& displayFormat() const { return def_.displayFormat; }
    void setDisplayFormat(const QString& pattern) { def_.displayFormat = pattern; }
    bool visible() const { return def_.visible; }
    void setVisible(bool visible) { def_.visible = visible; }

    // Current record. Writing converts to the field's type (ConversionError or
    // VariantError when it cannot) and keeps at most size characters of text.
    Value value() const;
    void setValue(const Value& value);
    bool isNull() const;
    void clear();

    QString asString() const;
    void setAsString(const QString& text);
    qint32 asInteger() const;
    void setAsInteger(qint32 v);
    double asFloat() const;
    void setAsFloat(double v);
    DateTime asDateTime() const;
    void setAsDateTime(DateTime v);
    bool asBoolean() const;
    void setAsBoolean(bool v);
    QByteArray asBytes() const;

    // Text for grids and reports, through the display format when set.
    QString displayText() const;

    // Converts a value to what this field stores (used by datasets when they
    // load rows, and by setValue).
    Value coerce(const Value& value) const;

  private:
    Dataset* dataset_;
    int index_;
    FieldDef def_;
};

}  // namespace zx
