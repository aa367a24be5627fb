/*
 * Opens client sessions against the demo server for the tests and hands out the shared server they
 * run on. A test gets its server through sharedServerOrSkip(), then connects directly or through
 * the bridge, and programLogin() works over either connection. Failures are recorded in the
 * running test, so callers must still stop on a null server.
 */
#include "tests/support/remote_session.h"

#include <gtest/gtest.h>

namespace zx::test {

QString demoPassword() {
    const QString fromEnv = qEnvironmentVariable("WNMPLINZ_DEMO_PASSWORD");
    // An empty variable counts as unset: both give "demo".
    return fromEnv.isEmpty() ? QStringLiteral("demo") : fromEnv;
}

void connectDirect(SDCOMConnection& connection, const QString& address) {
    connection.ComputerName = address;
    connection.ServerGUID = kServerGuid;
    connection.ServerName = kServerName;
    // Clears what connectBridge() may have left, so one connection object can switch from bridge
    // to direct.
    connection.SServerGUID.clear();
    connection.SServerName.clear();
    connection.PublicKeyToken.clear();
    connection.setConnected(true);
}

void connectBridge(SDCOMConnection& connection, const QString& address, const QString& protocol) {
    connection.ComputerName.clear();
    connection.ServerGUID = kBridgeGuid;
    connection.ServerName = kBridgeName;
    connection.SServerGUID = kBridgeGuid;
    connection.SServerName = kBridgeName;
    connection.PublicKeyToken = kBridgeToken;
    connection.setConnected(true);
    // The server's address travels as a call argument here, since ComputerName stays empty.
    QList<Value> args{Value(protocol), Value(address)};
    connection.callAppServer(QStringLiteral("Set_Appserver"), args);
}

LoginAnswer programLogin(SDCOMConnection& connection, const QString& user, const QString& password,
                         int company, const QString& typeLetter) {
    const QList<Value> loginData{Value(QString()),   Value(user),
                                 Value(password),    Value(typeLetter),
                                 Value(company),     Value(QStringLiteral("WNmPlinz")),
                                 Value("127.0.0.1"), Value(QStringLiteral("DCOM"))};
    // The last two entries are placeholders, read back after the call as result and error text.
    QList<Value> args{Value(loginData), Value(QList<Value>{}), Value(QString())};
    LoginAnswer answer;
    answer.code = connection.callAppServer(QStringLiteral("ProgramLogin"), args).toInt();
    if (args[1].isArray())
        answer.result = args[1].toArray();
    answer.errorText = args[2].toText();
    return answer;
}

void openClerkSession(SDCOMConnection& connection, const QString& address, int company) {
    connectDirect(connection, address);
    const LoginAnswer answer = programLogin(connection, QStringLiteral("CLERK"), demoPassword());
    // ASSERT_EQ leaves only this function, so a caller runs on after a failed login unless it
    // checks for fatal failures.
    ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
    // One argument that is itself a list: company 2 goes out as [[2]].
    QList<Value> args{Value(QList<Value>{Value(company)})};
    connection.callAppServer(QStringLiteral("AsignaEmpresa"), args);
}

bool postgresMissing(Backend backend) {
    return backend == Backend::PostgreSQL && testPostgres().isEmpty();
}

DemoServer* sharedServerOrSkip(Backend backend) {
    // Through ZX_SHARED_SERVER this is reached only when PostgreSQL is required, as the macro
    // skips first otherwise.
    if (postgresMissing(backend)) {
        ADD_FAILURE() << "ZX_REQUIRE_PG=1 but ZX_TEST_PG is not set: the test PostgreSQL "
                         "did not start";
        return nullptr;
    }
    DemoServer& server = DemoServer::shared(backend);
    if (!server.running()) {
        ADD_FAILURE() << "demo server on " << backendName(backend).toStdString()
                      << " did not start: " << server.error().toStdString();
        return nullptr;
    }
    return &server;
}

}  // namespace zx::test
