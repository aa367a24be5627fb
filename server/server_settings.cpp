/*
 * Builds the server's settings from three layers: the defaults of ServerSettings, then environment
 * variables, then command-line options, each overriding the one before. Whole-number settings are
 * driven by the table kIntSettings, which both passes read, so a variable and its option share one
 * range and one field. Text settings are handled by name. The first invalid entry ends the work
 * with a message in error.
 */
#include "server/server_settings.h"

#include <QtGlobal>

namespace zx::server {

namespace {

// Accepts blanks around the number and both ends of the range; on failure out keeps its value.
bool readInt(const QString& text, int min, int max, int* out) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < min || v > max)
        return false;
    *out = v;
    return true;
}

// The whole-number settings: variable, option, range and the field they set.
struct IntSetting {
    const char* variable;
    const char* option;
    int min;
    int max;
    // A pointer to member, so a row names a field and the loops below can set it in whichever
    // object they fill. The field has to be an int.
    int ServerSettings::*field;
};

// A new whole-number setting needs just a row here to get its variable, its option and its range
// message.
constexpr IntSetting kIntSettings[] = {
    {"WNMPLINZ_PORT", "--port", 0, 65535, &ServerSettings::port},
    {"WNMPLINZ_THREADS", "--threads", 1, 256, &ServerSettings::threads},
    {"WNMPLINZ_KEEPALIVE", "--keep-alive", 1, 3600, &ServerSettings::keepAliveSeconds},
    {"WNMPLINZ_REQUEST_TIMEOUT", "--request-timeout", 1, 3600,
     &ServerSettings::requestTimeoutSeconds},
    {"WNMPLINZ_MAX_BODY_KB", "--max-body-kb", 1, 1024 * 1024, &ServerSettings::maxBodyKb},
    {"WNMPLINZ_MAX_RESULT_MB", "--max-result-mb", 1, 64 * 1024, &ServerSettings::maxResultMb},
    {"WNMPLINZ_SESSION_IDLE", "--session-idle", 1, 30 * 24 * 3600,
     &ServerSettings::sessionIdleSeconds},
    {"WNMPLINZ_STATEMENT_TIMEOUT", "--statement-timeout", 1, 3600,
     &ServerSettings::statementTimeoutSeconds},
};

}  // namespace

bool ServerSettings::fromEnvironmentAndArguments(const QStringList& arguments, ServerSettings* out,
                                                 QString* error) {
    // Filled apart and copied to out at the very end, so a failure leaves the caller's settings
    // untouched.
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
    for (const IntSetting& setting : kIntSettings) {
        const QString text = env(setting.variable);
        // An empty variable counts as unset and keeps the default; an invalid one fails even if an
        // option would later replace it.
        if (!text.isEmpty() && !readInt(text, setting.min, setting.max, &(s.*setting.field))) {
            *error = QStringLiteral("%1 no es válido: %2 (de %3 a %4)")
                         .arg(QLatin1String(setting.variable), text)
                         .arg(setting.min)
                         .arg(setting.max);
            return false;
        }
    }
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // Each option takes a value, so a last word standing alone is reported as lacking one
        // before its name is looked at.
        if (!hasValue) {
            *error = QStringLiteral("Falta el valor de %1").arg(a);
            return false;
        }
        const QString v = arguments[++i];
        const IntSetting* intSetting = nullptr;
        for (const IntSetting& setting : kIntSettings) {
            if (a == QLatin1String(setting.option))
                intSetting = &setting;
        }
        if (intSetting) {
            if (!readInt(v, intSetting->min, intSetting->max, &(s.*intSetting->field))) {
                *error = QStringLiteral("%1 no es válido: %2 (de %3 a %4)")
                             .arg(a, v)
                             .arg(intSetting->min)
                             .arg(intSetting->max);
                return false;
            }
        } else if (a == QLatin1String("--db")) {
            s.sqliteFile = v;
            // Drops a connection taken from the environment or an earlier --pg. The order counts:
            // a --pg after --db sets the connection again.
            s.pgConnection.clear();
        } else if (a == QLatin1String("--pg")) {
            s.pgConnection = v;
        } else if (a == QLatin1String("--pg-own")) {
            s.pgOwnConnection = v;
        } else if (a == QLatin1String("--host")) {
            s.host = v;
        } else {
            *error = QStringLiteral("Argumento desconocido: %1").arg(a);
            return false;
        }
    }
    *out = s;
    return true;
}

}  // namespace zx::server
