/*
 * Opens a dataset through a named provider of the application server: the statement and its
 * parameters go out over the connection, and the columns and rows that come back are fitted to the
 * dataset's fields. Setting the statement, as text or as lines, refreshes the other form and
 * derives the parameters from it, so it comes before parameters are looked up by name. The
 * connection and the provider name must be in place when the data is opened.
 */
#include "platform/remote/provider_dataset.h"

#include <QHash>

#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_result.h"
#include "platform/runtime/exceptions.h"

namespace zx {

SClientDataSet::SClientDataSet(QObject* parent) : Dataset(parent) {}

QString SClientDataSet::commandText() const {
    return commandText_;
}

void SClientDataSet::setCommandText(const QString& text) {
    commandText_ = text;
    lines_ = linesFromCommandText(text);
    params_.setFromStatement(text);
}

void SClientDataSet::setSql(const QStringList& lines) {
    lines_ = lines;
    commandText_ = commandTextFromLines(lines);
    params_.setFromStatement(commandText_);
}

void SClientDataSet::openData() {
    // The QPointer turns null when the connection object is destroyed, so this also catches one
    // that was set and has gone since.
    if (!remoteServer_) {
        throw DatabaseError(QStringLiteral("%1: falta el servidor remoto").arg(objectName()));
    }
    if (providerName_.isEmpty()) {
        throw DatabaseError(QStringLiteral("%1: falta el nombre del proveedor").arg(objectName()));
    }
    ProviderResult result = remoteServer_->openProvider(providerName_, commandText_, params_);

    if (!hasPersistentFields()) {
        // Without listed fields the dataset takes those of each result; they
        // go again when it closes.
        for (const ProviderColumn& column : result.columns) {
            FieldDef def;
            def.name = column.name;
            def.type = column.type == FieldType::Unknown ? FieldType::String : column.type;
            def.size = column.size;
            addField(def);
        }
        // The fields were just added in column order, so the rows need no rearranging.
        setRows(std::move(result.rows));
        return;
    }

    // The stored map serves again only while the counts and names of columns and fields agree in
    // order, letter case included.
    bool known = columnMap_.columns.size() == result.columns.size() &&
                 columnMap_.fields.size() == fieldCount();
    for (int i = 0; known && i < result.columns.size(); ++i) {
        known = columnMap_.columns[i] == result.columns[i].name;
    }
    for (int f = 0; known && f < fieldCount(); ++f) {
        known = columnMap_.fields[f] == field(f).fieldName();
    }
    if (!known) {
        // Names are matched without regard to case, and of two columns with the same name the
        // later one wins, since insert replaces the index. Columns ID, NAME with fields Name, Id
        // give a source of {1, 0}.
        QHash<QString, int> columnOf;
        for (int i = 0; i < result.columns.size(); ++i) {
            columnOf.insert(result.columns[i].name.toLower(), i);
        }
        // -1 means no column; calculated fields keep it, and the conversion loop below passes over
        // them.
        std::vector<int> source(size_t(fieldCount()), -1);
        for (int f = 0; f < fieldCount(); ++f) {
            const Field& field = this->field(f);
            if (field.isCalculated())
                continue;
            const auto it = columnOf.constFind(field.fieldName().toLower());
            if (it == columnOf.constEnd()) {
                throw DatabaseError(QStringLiteral("%1: Field '%2' not found")
                                        .arg(objectName(), field.fieldName()));
            }
            source[size_t(f)] = it.value();
        }
        // Replaced only once the fields have been matched, so the raise above leaves the previous
        // map whole.
        columnMap_.columns.clear();
        for (const ProviderColumn& column : result.columns)
            columnMap_.columns.append(column.name);
        columnMap_.fields.clear();
        for (int f = 0; f < fieldCount(); ++f)
            columnMap_.fields.append(field(f).fieldName());
        columnMap_.source = std::move(source);
    }
    const std::vector<int>& source = columnMap_.source;
    std::vector<FieldType> types;
    types.reserve(size_t(fieldCount()));
    for (int f = 0; f < fieldCount(); ++f)
        types.push_back(field(f).dataType());
    // The result's columns move into field order; each cell goes through its
    // field's conversion, column by column, so the rows are never held twice.
    RowStore& rows = result.rows;
    rows.arrange(source, types);
    for (int f = 0; f < fieldCount(); ++f) {
        if (source[size_t(f)] < 0)
            continue;
        const Field& field = this->field(f);
        rows.convertColumn(f, field.dataType(), [&field](const Value& in, Value& out) {
            // Null and empty cells both become null without going through coerce.
            out = in.isNullOrEmpty() ? Value::null() : field.coerce(in);
            return true;
        });
    }
    setRows(std::move(rows));
}

}  // namespace zx
