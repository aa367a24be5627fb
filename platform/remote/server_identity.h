#pragma once

#include <QString>

#include "platform/remote/wire_client.h"

namespace zx {

// Asks the server which classes it serves and raises Error when it cannot be
// reached (naming server and port) or does not serve serverClass.
void checkServerServes(WireClient& wire, const QString& serverGuid, const QString& serverClass);

}  // namespace zx
