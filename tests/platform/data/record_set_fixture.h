/*
 * Shared helpers for the data tests: makeLines() builds an open in-memory set from literal rows,
 * walk() reads one column back as text, and a scope guard pins the decimal separator. Everything
 * is inline or a class, so several test files can include it. Both makeLines() and walk() move the
 * cursor, which matters to tests that watch it.
 */
#pragma once

#include <QStringList>
#include <memory>
#include <ostream>

#include "platform/data/client_dataset.h"
#include "platform/runtime/application.h"

// GoogleTest looks for a function of this name and signature when it prints a value, so failed
// comparisons show readable text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Regional settings for one test, whatever the machine's locale.
class ScopedDecimalSeparator {
  public:
    // The old separator is saved in the initializer list, before the body overwrites it.
    explicit ScopedDecimalSeparator(QChar separator)
        : saved_(zx::application().formatSettings().decimalSeparator) {
        zx::application().formatSettings().decimalSeparator = separator;
    }
    // Runs on every way out of the scope, including a failed ASSERT, so later tests see the
    // original setting.
    ~ScopedDecimalSeparator() { zx::application().formatSettings().decimalSeparator = saved_; }

  private:
    QChar saved_;
};

// A small in-memory set of slip-like lines: COD_EMPR small integer,
// COD_EMPL float, NRO_CONT text 12, VAL_ACUM float.
inline zx::FieldDef fieldDef(const char* name, zx::FieldType type, int size = 0,
                             zx::FieldKind kind = zx::FieldKind::Data) {
    zx::FieldDef def;
    def.name = QString::fromUtf8(name);
    def.type = type;
    def.size = size;
    def.kind = kind;
    return def;
}

// The members are in the order of the fields, so a row can be written as {1, 100, "A1", 10}.
struct LineRow {
    int empresa;
    double empleado;
    const char* contrato;
    double valor;
};

// An empty list gives an open set without records. Each row writes all four fields, so "" is
// stored as empty text, not as null.
inline std::unique_ptr<zx::ClientDataSet> makeLines(std::initializer_list<LineRow> rows) {
    auto set = std::make_unique<zx::ClientDataSet>();
    set->setObjectName(QStringLiteral("CdsLineas"));
    // The order of these calls fixes the field indexes, 0 to 3, that tests pass to valueAt().
    set->addField(fieldDef("COD_EMPR", zx::FieldType::SmallInt));
    set->addField(fieldDef("COD_EMPL", zx::FieldType::Float));
    set->addField(fieldDef("NRO_CONT", zx::FieldType::String, 12));
    set->addField(fieldDef("VAL_ACUM", zx::FieldType::Float));
    set->createDataSet();
    for (const LineRow& r : rows) {
        set->append();
        set->fieldByName(QStringLiteral("COD_EMPR")).setAsInteger(r.empresa);
        set->fieldByName(QStringLiteral("COD_EMPL")).setAsFloat(r.empleado);
        set->fieldByName(QStringLiteral("NRO_CONT")).setAsString(QString::fromUtf8(r.contrato));
        set->fieldByName(QStringLiteral("VAL_ACUM")).setAsFloat(r.valor);
        set->post();
    }
    // Appending leaves the cursor on the last row; callers rely on starting at record 1.
    set->first();
    return set;
}

// The values of one field from the first record to the last, as text.
inline QStringList walk(zx::Dataset& set, const char* field) {
    QStringList out;
    // Afterwards the set stands on its last visible record with eof true. Under a filter only the
    // passing records are visited.
    for (set.first(); !set.eof(); set.next()) {
        out << set.fieldByName(QString::fromUtf8(field)).asString();
    }
    return out;
}
