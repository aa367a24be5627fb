#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/params.h"

namespace zx {

struct ProviderColumn {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
};

// What a provider open answers: the result's columns and its rows, one value
// per column, typed by the column.
struct ProviderResult {
    QList<ProviderColumn> columns;
    std::vector<Record> rows;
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
