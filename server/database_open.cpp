#include "server/database_open.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace zx::server {

namespace {

using ConnInfo = PostgresConnInfo;

void assign(ConnInfo& info, const QString& key, const QString& value) {
    if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) {
        info.host = value;
    } else if (key == QLatin1String("port")) {
        bool ok = false;
        info.port = value.toInt(&ok);
        if (!ok) {
            info.error = QStringLiteral("puerto inválido en la cadena de conexión: %1").arg(value);
        }
    } else if (key == QLatin1String("dbname")) {
        info.dbname = value;
    } else if (key == QLatin1String("user")) {
        info.user = value;
    } else if (key == QLatin1String("password")) {
        info.password = value;
    } else {
        // The driver joins its connect options with blanks into libpq's text.
        QString quoted = value;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('\''), QLatin1String("\\'"));
        if (!info.options.isEmpty()) {
            info.options += QLatin1Char(';');
        }
        info.options += key + QStringLiteral("='") + quoted + QLatin1Char('\'');
    }
}

ConnInfo parseKeywords(const QString& text) {
    ConnInfo info;
    int i = 0;
    const int n = int(text.size());
    while (i < n && info.error.isEmpty()) {
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        if (i >= n) {
            break;
        }
        const int keyStart = i;
        while (i < n && text[i] != QLatin1Char('=') && !text[i].isSpace()) {
            ++i;
        }
        const QString key = text.mid(keyStart, i - keyStart);
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        if (i >= n || text[i] != QLatin1Char('=')) {
            info.error = QStringLiteral("falta '=' tras \"%1\" en la cadena de conexión").arg(key);
            break;
        }
        ++i;
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == QLatin1Char('\'')) {
                    ++i;
                    closed = true;
                    break;
                } else {
                    value += text[i++];
                }
            }
            if (!closed) {
                info.error = QStringLiteral("comilla sin cerrar en la cadena de conexión");
                break;
            }
        } else {
            while (i < n && !text[i].isSpace()) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n) {
                    ++i;
                }
                value += text[i++];
            }
        }
        assign(info, key, value);
    }
    return info;
}

ConnInfo parseUri(const QString& text) {
    ConnInfo info;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        info.error = QStringLiteral("URI de conexión inválida");
        return info;
    }
    info.host = url.host();
    info.port = url.port(-1);
    info.user = url.userName();
    info.password = url.password();
    info.dbname = url.path().mid(1);
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        assign(info, key, value);
    }
    return info;
}

// A connection that does not open is removed again, so the name can be reused.
bool openOrRemove(QSqlDatabase& db, const QString& connectionName, QString* error) {
    if (db.open()) {
        return true;
    }
    if (error) {
        *error = db.lastError().text();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    return false;
}

}  // namespace

bool openSqlite(const QString& path, const QString& connectionName, bool mustExist,
                QString* error) {
    if (mustExist && !QFileInfo(path).isFile()) {
        if (error) {
            *error = QStringLiteral("la base de datos %1 no existe").arg(path);
        }
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    return openOrRemove(db, connectionName, error);
}

bool useWriteAheadLog(QSqlDatabase& db, QString* error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    const QString mode = q.value(0).toString();
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("el diario sigue en modo %1").arg(mode);
        return false;
    }
    return true;
}

PostgresConnInfo parsePostgresConnInfo(const QString& conninfo) {
    const QString trimmed = conninfo.trimmed();
    return trimmed.startsWith(QLatin1String("postgres://")) ||
                   trimmed.startsWith(QLatin1String("postgresql://"))
               ? parseUri(trimmed)
               : parseKeywords(trimmed);
}

void configurePostgres(QSqlDatabase& db, const PostgresConnInfo& info) {
    db.setHostName(info.host);
    db.setDatabaseName(info.dbname);
    db.setUserName(info.user);
    db.setPassword(info.password);
    if (info.port > 0) {
        db.setPort(info.port);
    }
    db.setConnectOptions(info.options);
}

bool openPostgres(const QString& conninfo, const QString& connectionName, QString* error) {
    const ConnInfo info = parsePostgresConnInfo(conninfo);
    if (!info.error.isEmpty()) {
        if (error) {
            *error = info.error;
        }
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    configurePostgres(db, info);
    return openOrRemove(db, connectionName, error);
}

}  // namespace zx::server
