/*
 * Turns the argument list and an optional INI file into one HostOptions value. parseHostOptions()
 * walks the arguments twice: first for settings files, then for the flags themselves, with the
 * environment password applied in between. Later writes replace earlier ones in the same session
 * strings, so the order of these three steps is the order of precedence. The first problem met
 * ends the parse with an error text and no options.
 */
#include "host/host_options.h"

#include <QFileInfo>
#include <QHash>

#include "platform/runtime/ini_file.h"

namespace {

// Values as written after "=", as the suite's menu reads its INI files: only
// blanks around them and one pair of enclosing quotes go.
void readSettings(const QString& path, SessionArguments& s) {
    // Overwrites just the strings whose key is present, so a missing VersionFecha leaves the
    // "1.0;" set by the caller. A key that is present but empty still counts as found.
    const zx::IniFile settings(path);
    const QString section = QStringLiteral("Sesion");
    const auto read = [&](const char* key, QString& target) {
        if (settings.valueExists(section, QLatin1String(key))) {
            target = settings.readString(section, QLatin1String(key), target);
        }
    };
    read("Protocolo", s.protocolo);
    read("DatoLogin0", s.datoLogin0);
    read("Servidor", s.servidor);
    read("Usuario", s.usuario);
    read("Clave", s.login2);
    read("EmpresaTipo", s.empresaTipo);
    read("Condicion", s.condicion);
    read("VersionFecha", s.versionFecha);
}

}  // namespace

// Written by hand beside parseHostOptions(), so a flag added there has to be added to this text
// too.
QString hostUsage() {
    return QStringLiteral(
        "zxmenu [--settings FILE] [--protocol P] [--login0 X] [--server HOST:PORT] [--user U]\n"
        "       [--company 1C] [--condition TEXT] [--version \"v;date\"] [--module PATH]\n"
        "       [--no-marker] [--screenshot FILE] [--exit-after-load] [--batch-script FILE]\n"
        "The password comes from the settings file (key Clave of [Sesion]) or ZXMENU_LOGIN2.");
}

HostOptionsResult parseHostOptions(const QStringList& arguments) {
    HostOptions options;
    options.session.versionFecha = QStringLiteral("1.0;");
    // Maps a flag to the session member it fills. A further flag for a plain session string needs
    // an entry here and no branch in the loop below.
    const QHash<QString, QString SessionArguments::*> sessionFlags{
        {QStringLiteral("--protocol"), &SessionArguments::protocolo},
        {QStringLiteral("--login0"), &SessionArguments::datoLogin0},
        {QStringLiteral("--server"), &SessionArguments::servidor},
        {QStringLiteral("--user"), &SessionArguments::usuario},
        {QStringLiteral("--company"), &SessionArguments::empresaTipo},
        {QStringLiteral("--condition"), &SessionArguments::condicion},
        {QStringLiteral("--version"), &SessionArguments::versionFecha},
    };
    // The settings file is read first so that the command line wins.
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        // Several settings files are read from left to right, and a key in a later one replaces
        // the earlier value. A --settings at the very end has no path and is left to the second
        // pass, which reports the missing value.
        if (arguments.at(i) == QLatin1String("--settings")) {
            const QString path = arguments.at(i + 1);
            if (!QFileInfo::exists(path)) {
                return {std::nullopt,
                        QStringLiteral("No existe el archivo de sesión: %1").arg(path)};
            }
            readSettings(path, options.session);
        }
    }
    // Replaces a password read from a settings file. An empty variable counts as unset and keeps
    // the file's value.
    const QString password = qEnvironmentVariable("ZXMENU_LOGIN2");
    if (!password.isEmpty()) {
        options.session.login2 = password;
    }
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& flag = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (flag == QLatin1String("--no-marker")) {
            options.leaveMarker = false;
        } else if (flag == QLatin1String("--exit-after-load")) {
            options.exitAfterLoad = true;
        } else if (flag == QLatin1String("--login2") || flag == QLatin1String("--password")) {
            // Tested ahead of the general flags, so it gets this explanation instead of being
            // called an unknown option, whether or not a value follows.
            return {std::nullopt,
                    QStringLiteral("La clave no se acepta en la línea de órdenes: use el archivo "
                                   "de sesión o ZXMENU_LOGIN2")};
        } else if (sessionFlags.contains(flag) || flag == QLatin1String("--settings") ||
                   flag == QLatin1String("--module") || flag == QLatin1String("--screenshot") ||
                   flag == QLatin1String("--batch-script")) {
            if (!hasValue) {
                return {std::nullopt, QStringLiteral("Falta el valor de %1").arg(flag)};
            }
            // Steps past the value so that it is not examined as a flag on the next turn. For
            // --settings that is all that happens here, since the file was read in the first pass.
            const QString value = arguments.at(++i);
            if (sessionFlags.contains(flag)) {
                // The member pointer is looked up before ".*" applies it, because the call binds
                // tighter.
                options.session.*sessionFlags.value(flag) = value;
            } else if (flag == QLatin1String("--module")) {
                options.modulePath = value;
            } else if (flag == QLatin1String("--screenshot")) {
                options.screenshot = value;
            } else if (flag == QLatin1String("--batch-script")) {
                options.batchScript = value;
            }
        } else {
            return {std::nullopt, QStringLiteral("Opción desconocida: %1").arg(flag)};
        }
    }
    return {options, {}};
}
