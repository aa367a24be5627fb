#include "shell/open_query.h"

#include "platform/remote/provider_dataset.h"
#include "platform/runtime/exceptions.h"

namespace {

// By the value's own variant type, for parameters of no declared type that
// the table below covers.
void assignByVariant(zx::Param& param, const zx::Value& value) {
    switch (value.type()) {
        case zx::ValueType::Int16:
            param.setAsSmallInt(value.toInt16());
            break;
        case zx::ValueType::Int32:
            param.setAsInteger(value.toInt());
            break;
        case zx::ValueType::Double:
            param.setAsFloat(value.toDouble());
            break;
        case zx::ValueType::DateTime:
            param.setAsDateTime(value.toDateTime());
            break;
        case zx::ValueType::Text:
            param.setAsString(value.toText());
            break;
        default:  // Boolean, 64-bit integers, blobs, arrays: as they are
            param.setValue(value);
            break;
    }
}

void assign(zx::Param& param, const zx::Value& value) {
    switch (param.dataType()) {
        case zx::FieldType::String:
        case zx::FieldType::FixedChar:
        case zx::FieldType::WideString:
            param.setAsString(value.toText());
            break;
        case zx::FieldType::SmallInt:
            param.setAsSmallInt(qint16(value.toInt()));
            break;
        case zx::FieldType::Integer:
        case zx::FieldType::Word:
            param.setAsInteger(value.toInt());
            break;
        case zx::FieldType::Float:
        case zx::FieldType::Currency:
            param.setAsFloat(value.toDouble());
            break;
        case zx::FieldType::Date:
            param.setAsDate(value.toDateTime());
            break;
        case zx::FieldType::DateTime:
            param.setAsDateTime(value.toDateTime());
            break;
        default:
            assignByVariant(param, value);
            break;
    }
}

}  // namespace

bool ParametrosIguales(zx::SClientDataSet* dataset, const QList<zx::Value>& values) {
    return ParametrosIguales(dataset->params(), values);
}

bool ParametrosIguales(const zx::ParamList& params, const QList<zx::Value>& values) {
    if (values.isEmpty())
        return false;
    for (int i = 0; i < values.size(); ++i) {
        const zx::Value& value = values[i];
        if (value.isNullOrEmpty() || i >= params.count())
            return false;
        if (!value.equals(params[i].value()))
            return false;
    }
    return true;
}

void assignPositional(zx::ParamList& params, const QList<zx::Value>& values) {
    for (int i = 0; i < values.size() && i < params.count(); ++i) {
        if (!values[i].isNullOrEmpty())
            assign(params[i], values[i]);
    }
}

void AbrirQuery(zx::SClientDataSet* dataset, const QList<zx::Value>& values) {
    if (!(dataset->active() && ParametrosIguales(dataset, values))) {
        dataset->close();
        zx::ParamList& params = dataset->params();
        assignPositional(params, values);
        for (int i = 0; i < params.count(); ++i) {
            if (params[i].kind() == zx::ParamKind::Input && params[i].isNull()) {
                throw zx::Error(
                    QStringLiteral("No se ha asignado el parámetro %1 de la consulta %2")
                        .arg(i + 1)
                        .arg(dataset->objectName()));
            }
        }
        dataset->open();
    }
    if (dataset->active() && dataset->recordCount() > 0)
        dataset->first();
}
