#pragma once

#include <QString>
#include <QStringList>

#include "platform/runtime/export.h"

namespace zx {

// The logon name of the user running the program; empty when unknown.
ZXRUNTIME_EXPORT QString userName();
// The station's name without its domain; empty when unknown.
ZXRUNTIME_EXPORT QString computerName();
// IPv4 addresses that a host name resolves to, in the answer's order; empty
// when it does not resolve.
ZXRUNTIME_EXPORT QStringList resolveIPv4(const QString& hostName);
// The station's IPv4 addresses from its host name. Where the name resolves
// only to loopback addresses (as Linux hosts files make it) or not at all,
// the addresses of the running network interfaces stand in, and 127.0.0.1
// when there are none, so the list is never empty.
ZXRUNTIME_EXPORT QStringList stationIPv4Addresses();

}  // namespace zx
