#include "shell/query_helpers.h"

#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"

namespace {

// Keywords are found in a copy with ASCII letters upper-cased, so positions
// agree with the text itself.
QString asciiUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace

QString ObtenerWhere(const QString& commandText) {
    const QString upper = asciiUpper(commandText);
    const qsizetype start = upper.indexOf(QLatin1String("WHERE"));
    if (start < 0) {
        return QString();
    }
    qsizetype end = commandText.size();
    const qsizetype groupBy = upper.indexOf(QLatin1String("GROUP BY"));
    if (groupBy >= 0) {
        end = groupBy;
    }
    const qsizetype orderBy = upper.indexOf(QLatin1String("ORDER BY"));
    if (orderBy >= 0) {
        end = orderBy;
    }
    return end > start ? commandText.mid(start, end - start) : QString();
}

QString ObtenerWhere(const zx::SClientDataSet& dataset) {
    return ObtenerWhere(dataset.commandText());
}
