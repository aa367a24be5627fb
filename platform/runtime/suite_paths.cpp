/*
 * Places the suite's Windows-style paths in a folder of this system. varsilRoot picks that folder,
 * and mapSuitePath walks down from it part by part, matching names on disk without regard to
 * letter case.
 */
#include "platform/runtime/suite_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zx {

QString varsilRoot() {
    const QString chosen = qEnvironmentVariable("VARSIL_ROOT");
    if (!chosen.isEmpty()) {
        return QDir::cleanPath(chosen);
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) {
        data = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(data + QStringLiteral("/varsil"));
}

QString mapSuitePath(const QString& windowsPath) {
    QString path = windowsPath.trimmed();
    const bool hasDrive = path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
    if (!hasDrive && !path.contains(QLatin1Char('\\')) && path.startsWith(QLatin1Char('/'))) {
        return path;  // already a path of this system
    }
    if (hasDrive) {
        path.remove(0, 2);
    }
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) {
            continue;
        }
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty()) {
                parts.removeLast();  // never above the root
            }
            continue;
        }
        parts << part;
    }
    // Done after ".." is resolved, so the first part left is the one compared.
    if (!parts.isEmpty() &&
        parts.front().compare(QLatin1String("Varsil"), Qt::CaseInsensitive) == 0) {
        parts.removeFirst();
    }
    QString current = varsilRoot();
    for (const QString& part : parts) {
        const QString exact = current + QLatin1Char('/') + part;
        QString chosen = exact;
        // An exact name wins over one that differs in case. With no match the part keeps its given
        // spelling, so paths of files yet to be created work too.
        if (!QFileInfo::exists(exact)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = current + QLatin1Char('/') + entry;
                    break;
                }
            }
        }
        current = chosen;
    }
    return current;
}

}  // namespace zx
