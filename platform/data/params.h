#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/data/field.h"
#include "platform/data/value.h"

namespace zx {

enum class ParamKind { Unknown, Input, Output, InputOutput, Result };

// A statement parameter: name, declared type, kind and value (empty when
// nothing was assigned).
class Param {
  public:
    Param() = default;
    Param(QString name, FieldType type = FieldType::Unknown, ParamKind kind = ParamKind::Unknown)
        : name_(std::move(name)), type_(type), kind_(kind) {}

    const QString& name() const { return name_; }
    FieldType dataType() const { return type_; }
    void setDataType(FieldType type) { type_ = type; }
    ParamKind kind() const { return kind_; }
    void setKind(ParamKind kind) { kind_ = kind; }

    const Value& value() const { return value_; }
    void setValue(const Value& value) { value_ = value; }
    bool isNull() const { return value_.isNullOrEmpty(); }
    void clear() { value_ = Value(); }

    // As the suite's parameters: each setter also sets the declared type.
    void setAsString(const QString& v);
    void setAsSmallInt(qint16 v);
    void setAsInteger(qint32 v);
    void setAsFloat(double v);
    void setAsDate(DateTime v);
    void setAsDateTime(DateTime v);

  private:
    QString name_;
    FieldType type_ = FieldType::Unknown;
    ParamKind kind_ = ParamKind::Unknown;
    Value value_;
};

// Parameters in statement order; names compare without regard to letter case.
class ParamList {
  public:
    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }
    Param& operator[](int i) { return items_[i]; }
    const Param& operator[](int i) const { return items_[i]; }
    Param& append(const Param& param);
    void clear() { items_.clear(); }

    Param* findParam(const QString& name);
    const Param* findParam(const QString& name) const;
    // DatabaseError "Parameter 'X' not found" when absent.
    Param& paramByName(const QString& name);

    // One parameter per ":name" outside quoted literals, in order; a name
    // used twice gives two entries. Values and types of names already present
    // are kept.
    void setFromStatement(const QString& statement);
    static QStringList namesInStatement(const QString& statement);

    QList<Param>::iterator begin() { return items_.begin(); }
    QList<Param>::iterator end() { return items_.end(); }
    QList<Param>::const_iterator begin() const { return items_.begin(); }
    QList<Param>::const_iterator end() const { return items_.end(); }

  private:
    static QStringList readNames(const QString& statement);
    QList<Param> items_;
};

// A statement kept both as lines and as command text, each line followed by
// CR LF in the command text.
QString commandTextFromLines(const QStringList& lines);
QStringList linesFromCommandText(const QString& text);

}  // namespace zx
