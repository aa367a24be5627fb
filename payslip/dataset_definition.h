#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/data/field.h"
#include "platform/data/params.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"

namespace payslip {

// What the data module's resource stores for one provider dataset.
struct ProviderDefinition {
    QString name;
    QString provider;
    QStringList lines;  // statement, line by line, blanks kept
    QList<zx::Param> params;
    QList<zx::FieldDef> fields;  // persistent fields; none: taken from the result
    QString filter;              // stored, never switched on
};

// Builds a closed provider dataset owned by owner, with Company 0 and no
// audit fields.
zx::SClientDataSet* createProvider(QObject* owner, const ProviderDefinition& definition);

zx::FieldDef smallInt(const QString& name, bool required = false);
zx::FieldDef integer(const QString& name, bool required = false);
zx::FieldDef flt(const QString& name, bool required = false);
zx::FieldDef dateTime(const QString& name, bool required = false);
zx::FieldDef text(const QString& name, int size, bool required = false);
zx::FieldDef fixedText(const QString& name, int size, bool required = false);
zx::FieldDef blob(const QString& name);
zx::FieldDef calculated(const QString& name, int size);
zx::FieldDef withLabel(zx::FieldDef field, const QString& label);
zx::FieldDef asMoney(zx::FieldDef field);

zx::Param input(const QString& name, zx::FieldType type);
zx::Param unspecified(const QString& name, zx::FieldType type);
zx::Param withStored(zx::Param param, const zx::Value& value);

}  // namespace payslip
