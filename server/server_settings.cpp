#include "server/server_settings.h"

#include <QtGlobal>

namespace zx::server {

namespace {

bool readInt(const QString& text, int min, int max, int* out) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < min || v > max)
        return false;
    *out = v;
    return true;
}

}  // namespace

bool ServerSettings::fromEnvironmentAndArguments(const QStringList& arguments, ServerSettings* out,
                                                 QString* error) {
    ServerSettings s;
    auto env = [](const char* name) { return qEnvironmentVariable(name); };
    if (!env("WNMPLINZ_DB").isEmpty())
        s.sqliteFile = env("WNMPLINZ_DB");
    s.pgConnection = env("WNMPLINZ_PG");
    s.pgOwnConnection = env("WNMPLINZ_PG_OWN");
    if (!env("WNMPLINZ_HOST").isEmpty())
        s.host = env("WNMPLINZ_HOST");
    if (!env("WNMPLINZ_DATE_FORMAT").isEmpty())
        s.dateFormat = env("WNMPLINZ_DATE_FORMAT");
    s.trace = env("WNMPLINZ_TRACE") == QLatin1String("1");
    if (!env("WNMPLINZ_PORT").isEmpty() && !readInt(env("WNMPLINZ_PORT"), 0, 65535, &s.port)) {
        *error = QStringLiteral("WNMPLINZ_PORT no es un puerto: %1").arg(env("WNMPLINZ_PORT"));
        return false;
    }
    if (!env("WNMPLINZ_THREADS").isEmpty() &&
        !readInt(env("WNMPLINZ_THREADS"), 1, 256, &s.threads)) {
        *error = QStringLiteral("WNMPLINZ_THREADS no es válido: %1").arg(env("WNMPLINZ_THREADS"));
        return false;
    }
    if (!env("WNMPLINZ_KEEPALIVE").isEmpty() &&
        !readInt(env("WNMPLINZ_KEEPALIVE"), 1, 3600, &s.keepAliveSeconds)) {
        *error =
            QStringLiteral("WNMPLINZ_KEEPALIVE no es válido: %1").arg(env("WNMPLINZ_KEEPALIVE"));
        return false;
    }
    if (!env("WNMPLINZ_STATEMENT_TIMEOUT").isEmpty() &&
        !readInt(env("WNMPLINZ_STATEMENT_TIMEOUT"), 1, 3600, &s.statementTimeoutSeconds)) {
        *error = QStringLiteral("WNMPLINZ_STATEMENT_TIMEOUT no es válido: %1")
                     .arg(env("WNMPLINZ_STATEMENT_TIMEOUT"));
        return false;
    }
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (!hasValue) {
            *error = QStringLiteral("Falta el valor de %1").arg(a);
            return false;
        }
        const QString v = arguments[++i];
        if (a == QLatin1String("--db")) {
            s.sqliteFile = v;
            s.pgConnection.clear();
        } else if (a == QLatin1String("--pg")) {
            s.pgConnection = v;
        } else if (a == QLatin1String("--pg-own")) {
            s.pgOwnConnection = v;
        } else if (a == QLatin1String("--statement-timeout")) {
            if (!readInt(v, 1, 3600, &s.statementTimeoutSeconds)) {
                *error = QStringLiteral("--statement-timeout no es válido: %1").arg(v);
                return false;
            }
        } else if (a == QLatin1String("--host")) {
            s.host = v;
        } else if (a == QLatin1String("--port")) {
            if (!readInt(v, 0, 65535, &s.port)) {
                *error = QStringLiteral("--port no es un puerto: %1").arg(v);
                return false;
            }
        } else if (a == QLatin1String("--keep-alive")) {
            if (!readInt(v, 1, 3600, &s.keepAliveSeconds)) {
                *error = QStringLiteral("--keep-alive no es válido: %1").arg(v);
                return false;
            }
        } else if (a == QLatin1String("--threads")) {
            if (!readInt(v, 1, 256, &s.threads)) {
                *error = QStringLiteral("--threads no es válido: %1").arg(v);
                return false;
            }
        } else {
            *error = QStringLiteral("Argumento desconocido: %1").arg(a);
            return false;
        }
    }
    *out = s;
    return true;
}

}  // namespace zx::server
