#pragma once

#include <QList>
#include <QString>

#include "platform/data/value.h"
#include "server/login_throttle.h"
#include "server/payroll_connection.h"
#include "server/server_settings.h"
#include "server/session_store.h"

namespace zx::server {

struct CallOutcome {
    int status = 200;  // HTTP status of the answer
    QString error;     // empty on success
    Value result;
    QList<Value> args;   // the arguments as the method left them
    QString newSession;  // set by a login that opened one
};

// The application server's methods, called by name: ProgramLogin,
// AsignaEmpresa, ActualizarSalidas, ExecRemoteFunction and ExistenNotas.
// Every method but ProgramLogin needs the session of a login. The server
// serves one module: the login checks the user's right on WNmPlinz whatever
// module the login data names.
class RemoteMethods {
  public:
    RemoteMethods(PayrollConnection& db, SessionStore& sessions, const ServerSettings& settings);

    // clientAddress keys the slowing of failed logins.
    CallOutcome call(const QString& method, const QList<Value>& args, const QString& session,
                     const QString& clientAddress = QString());

    // Text from a client made safe for one log line: control characters and
    // backslashes written as escapes.
    static QString logText(const QString& text);

    // The run-time library's comma text: entries holding a blank, a comma or a
    // double quote (or empty ones) in double quotes, inner quotes doubled.
    static QString commaText(const QStringList& entries);
    // Company code, then the user's type letter five times, then the module
    // flag five times: the client finds the letter at the position of the
    // host's type letter and the flag five places on, also when the host's
    // company code carries up to four leading zeros.
    static QString permissionString(int company, QChar userType, bool moduleAllowed);

  private:
    CallOutcome programLogin(const QList<Value>& args, const QString& clientAddress);
    CallOutcome asignaEmpresa(const QList<Value>& args, const QString& token, const Session& s);
    CallOutcome actualizarSalidas(const QList<Value>& args, const QString& token, const Session& s);
    CallOutcome existenNotas(const QList<Value>& args, const Session& s);

    PayrollConnection& db_;
    SessionStore& sessions_;
    const ServerSettings& settings_;
    LoginThrottle throttle_;
};

}  // namespace zx::server
