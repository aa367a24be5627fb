#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/data/field.h"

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

}  // namespace zx
