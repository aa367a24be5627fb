#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include "server/payroll_connection.h"
#include "server/session_store.h"

namespace zx::server {

struct OpenOutcome {
    int status = 200;  // HTTP status of the answer
    QString error;     // empty on success
    QByteArray body;   // the answer body on success
};

// One provider open for a logged-in session: the session's right on the
// module, a known provider, the statement check, the client's parameters
// matched by name, then the read on the reading connection.
OpenOutcome openProvider(PayrollConnection& db, const Session& session, const QString& provider,
                         const QString& command, const QJsonArray& params);

}  // namespace zx::server
