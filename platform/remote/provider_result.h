#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "platform/data/field.h"
#include "platform/data/params.h"
#include "platform/data/row_store.h"

namespace zx {

struct ProviderColumn {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
};

// What a provider open answers: the result's columns and its rows, one
// store column per result column, typed by the column.
struct ProviderResult {
    QList<ProviderColumn> columns;
    RowStore rows;
};

// One provider open as the client sends it.
struct ProviderRequest {
    QString provider;
    QString commandText;
    ParamList params;
};

// One open of a batch: its result, or the server's error for it alone.
struct ProviderOutcome {
    QString error;
    ProviderResult result;
    bool ok() const { return error.isEmpty(); }
};

}  // namespace zx
