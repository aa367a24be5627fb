/*
 * Turns a ProviderDefinition into a configured zx::SClientDataSet, and supplies the small builders
 * from which such definitions are written as nested initializers. The field builders share
 * dataField and return by value, so withLabel and asMoney can wrap any of them, as in
 * asMoney(flt(name)). Parameters nest the same way, with withStored around input or unspecified.
 */
#include "payslip/dataset_definition.h"

namespace payslip {

namespace {

// Only the two text types and calculated pass a real size; the rest pass 0. Properties not set
// here keep the FieldDef defaults until calculated, withLabel or asMoney changes them.
zx::FieldDef dataField(const QString& name, zx::FieldType type, int size, bool required) {
    zx::FieldDef field;
    field.name = name;
    field.type = type;
    field.size = size;
    field.required = required;
    return field;
}

}  // namespace

zx::SClientDataSet* createProvider(QObject* owner, const ProviderDefinition& definition) {
    auto* dataset = new zx::SClientDataSet(owner);
    dataset->setObjectName(definition.name);
    dataset->setProviderName(definition.provider);
    dataset->Company = 0;
    dataset->SAuditFields = false;
    if (!definition.lines.isEmpty()) {
        dataset->setSql(definition.lines);
    }
    // The stored parameters replace those the statement offers: they carry
    // the declared types and kinds and the names as the resource spells them.
    if (!definition.params.isEmpty()) {
        // This has to follow setSql, whose parameters are the ones cleared here. A definition
        // without parameters keeps whatever the statement offered.
        dataset->params().clear();
        for (const zx::Param& param : definition.params) {
            dataset->params().append(param);
        }
    }
    for (const zx::FieldDef& field : definition.fields) {
        dataset->addField(field);
    }
    if (!definition.filter.isEmpty()) {
        dataset->setFilter(definition.filter);
        dataset->setFiltered(false);
    }
    return dataset;
}

zx::FieldDef smallInt(const QString& name, bool required) {
    return dataField(name, zx::FieldType::SmallInt, 0, required);
}

zx::FieldDef integer(const QString& name, bool required) {
    return dataField(name, zx::FieldType::Integer, 0, required);
}

zx::FieldDef flt(const QString& name, bool required) {
    return dataField(name, zx::FieldType::Float, 0, required);
}

zx::FieldDef dateTime(const QString& name, bool required) {
    return dataField(name, zx::FieldType::DateTime, 0, required);
}

zx::FieldDef text(const QString& name, int size, bool required) {
    return dataField(name, zx::FieldType::String, size, required);
}

zx::FieldDef fixedText(const QString& name, int size, bool required) {
    return dataField(name, zx::FieldType::FixedChar, size, required);
}

zx::FieldDef blob(const QString& name) {
    return dataField(name, zx::FieldType::Blob, 0, false);
}

// The Calculated kind marks a column that the statement does not deliver, so it is never required.
zx::FieldDef calculated(const QString& name, int size) {
    zx::FieldDef field = dataField(name, zx::FieldType::String, size, false);
    field.kind = zx::FieldKind::Calculated;
    return field;
}

zx::FieldDef withLabel(zx::FieldDef field, const QString& label) {
    field.displayLabel = label;
    return field;
}

// Changes the display only, not the value or type: under this mask 1234.5 reads as $ 1,234.50.
zx::FieldDef asMoney(zx::FieldDef field) {
    field.displayFormat = QStringLiteral("$ #,##0.00");
    return field;
}

zx::Param input(const QString& name, zx::FieldType type) {
    return zx::Param(name, type, zx::ParamKind::Input);
}

zx::Param unspecified(const QString& name, zx::FieldType type) {
    return zx::Param(name, type, zx::ParamKind::Unknown);
}

// Works on its own copy, so the parameter passed in keeps its value.
zx::Param withStored(zx::Param param, const zx::Value& value) {
    param.setValue(value);
    return param;
}

}  // namespace payslip
