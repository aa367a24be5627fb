/*
 * Searches an ASCII upper-cased copy and cuts the original at the same offsets, so the condition
 * keeps its letter case.
 */
#include "shell/query_helpers.h"

#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/runtime/suite_text.h"

QString ObtenerWhere(const QString& commandText) {
    const QString upper = zx::asciiUpper(commandText);
    const qsizetype start = upper.indexOf(QLatin1String("WHERE"));
    if (start < 0) {
        return QString();
    }
    qsizetype end = commandText.size();
    const qsizetype groupBy = upper.indexOf(QLatin1String("GROUP BY"));
    if (groupBy >= 0) {
        end = groupBy;
    }
    // Checked last so that it replaces the GROUP BY cut: with both present, the text returned
    // still holds the GROUP BY.
    const qsizetype orderBy = upper.indexOf(QLatin1String("ORDER BY"));
    if (orderBy >= 0) {
        end = orderBy;
    }
    return end > start ? commandText.mid(start, end - start) : QString();
}

QString ObtenerWhere(const zx::SClientDataSet& dataset) {
    return ObtenerWhere(dataset.commandText());
}
