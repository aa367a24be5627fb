/*
 * Finds out who runs the program and how its machine is named and reached, asking the system first
 * and using fallbacks where it gives no useful answer. The functions keep no state, and
 * stationIPv4Addresses builds on resolveIPv4.
 */
#include "platform/runtime/station.h"

#include <pwd.h>
#include <unistd.h>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace zx {

QString userName() {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // The lookup returns 0 even when the user has no entry, so found must be checked too. An entry
    // too large for the buffer gives an error and leads to the environment variables.
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_name) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

QString computerName() {
    const QString host = QHostInfo::localHostName();
    // "pc7.example" gives "pc7"; a name without a dot is returned whole.
    return host.section(QLatin1Char('.'), 0, 0);
}

QStringList resolveIPv4(const QString& hostName) {
    QStringList out;
    if (hostName.isEmpty()) {
        return out;
    }
    // This call blocks until the lookup ends. A failed lookup has no addresses and so yields an
    // empty list.
    const QHostInfo info = QHostInfo::fromName(hostName);
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            const QString text = address.toString();
            if (!out.contains(text)) {
                out << text;
            }
        }
    }
    return out;
}

QStringList stationIPv4Addresses() {
    const QStringList resolved = resolveIPv4(QHostInfo::localHostName());
    QStringList outside;
    for (const QString& text : resolved) {
        if (!QHostAddress(text).isLoopback()) {
            outside << text;
        }
    }
    if (!outside.isEmpty()) {
        return outside;
    }
    // Reached only when the host name gave nothing but loopback addresses or none.
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
                outside << address.toString();
            }
        }
    }
    if (!outside.isEmpty()) {
        return outside;
    }
    // Here resolved holds loopback addresses at most, and these are preferred to the fixed one.
    return resolved.isEmpty() ? QStringList{QStringLiteral("127.0.0.1")} : resolved;
}

}  // namespace zx
