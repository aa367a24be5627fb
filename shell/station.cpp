/*
 * Asks the system anew on each call and keeps nothing between calls.
 */
#include "shell/station.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

QString stationUserName() {
    // Goes by the effective user; USER is the fallback when that ID has no account entry.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) {
        return QString::fromLocal8Bit(entry->pw_name);
    }
    return qEnvironmentVariable("USER");
}

QString stationComputerName() {
    return QSysInfo::machineHostName();
}

QStringList stationAddresses() {
    QStringList addresses;
    // Blocks the calling thread until the lookup ends.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            addresses << address.toString();
        }
    }
    return addresses;
}
