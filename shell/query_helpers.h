#pragma once

#include <QString>

namespace zx {
class SClientDataSet;
}

// Helpers on provider datasets and their statements.

// The condition part of a statement: from the first WHERE (in any letter
// case) to just before ORDER BY, or else GROUP BY, or else the end; empty
// when there is no WHERE.
QString ObtenerWhere(const QString& commandText);
QString ObtenerWhere(const zx::SClientDataSet& dataset);
