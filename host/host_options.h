#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "host/module_host.h"

// What zxmenu is told to do. The session strings come from a settings file
// (INI, section [Sesion], each value the rest of its line after "=", as in
// VersionFecha=19.0;27/11/2019 10:00:00) and then from the command line,
// which wins; the password (login element 2) is never taken from the command line, where
// other users of the station could read it: it comes from the settings file
// or from the environment variable ZXMENU_LOGIN2.
//
//   zxmenu [--settings FILE] [--protocol P] [--login0 X] [--server HOST:PORT]
//          [--user U] [--company 1C] [--condition TEXT] [--version "v;date"]
//          [--module PATH] [--no-marker] [--screenshot FILE] [--exit-after-load]
//          [--batch-script FILE]
struct HostOptions {
    SessionArguments session;
    QString modulePath;  // empty: ModuleHost::defaultModulePath()
    bool leaveMarker = true;
    QString screenshot;  // written once the module's form is shown
    bool exitAfterLoad = false;
    QString batchScript;  // run after the load; see host/batch_hook.h
};

struct HostOptionsResult {
    std::optional<HostOptions> options;
    QString error;  // set when options is empty
};

HostOptionsResult parseHostOptions(const QStringList& arguments);
QString hostUsage();
