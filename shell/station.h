#pragma once

#include <QString>
#include <QStringList>

// What the start-up learns about the station it runs on.
QString stationUserName();      // empty when it cannot be read
QString stationComputerName();  // empty when it cannot be read
// Every IPv4 address the station's host name resolves to, in the resolver's
// order, as dotted text; empty when the name does not resolve.
QStringList stationAddresses();
