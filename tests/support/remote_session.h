#pragma once

#include <QList>
#include <QString>

#include "platform/data/value.h"
#include "platform/remote/dcom_connection.h"
#include "tests/support/demo_server.h"

namespace zx::test {

inline constexpr const char* kServerGuid = "{D1C703B7-6F8F-401E-81A5-8A01B16B21B8}";
inline constexpr const char* kServerName = "WNmPlinz.WNmPlinzDmr";
inline constexpr const char* kBridgeGuid = "{1698A059-A84B-4108-B31F-8D5F2BA04AAF}";
inline constexpr const char* kBridgeName = "WNmPlinzBD.WNmPlinz";
inline constexpr const char* kBridgeToken = "5c1e09d4b7f3a862";

// The demo users' password, as the seeding took it.
QString demoPassword();

// What ProgramLogin answered.
struct LoginAnswer {
    int code = -1;
    QList<Value> result;
    QString errorText;
};

// Points a connection straight at the server (host:port), as the module does
// for the protocol "DCOM", and connects it.
void connectDirect(SDCOMConnection& connection, const QString& address);
// Through the bridge: connects and calls Set_Appserver(protocol, address).
void connectBridge(SDCOMConnection& connection, const QString& address,
                   const QString& protocol = QStringLiteral("HTTP"));

// ProgramLogin with the module's login data array for user and password.
LoginAnswer programLogin(SDCOMConnection& connection, const QString& user, const QString& password,
                         int company = 1, const QString& typeLetter = QStringLiteral("C"));
// Connects directly, logs in as the clerk and selects company.
void openClerkSession(SDCOMConnection& connection, const QString& address, int company = 1);

// The running shared server of backend, or nullptr after recording a failure
// (the server did not start, or ZX_REQUIRE_PG=1 without the test PostgreSQL).
// Without ZX_TEST_PG and not required, postgresMissing() says to skip.
DemoServer* sharedServerOrSkip(Backend backend);
bool postgresMissing(Backend backend);

}  // namespace zx::test

// In a test body: the shared server of backend, skipping a PostgreSQL case
// that cannot run.
#define ZX_SHARED_SERVER(var, backend)                                           \
    if (::zx::test::postgresMissing(backend) && !::zx::test::postgresRequired()) \
        GTEST_SKIP() << "PostgreSQL case skipped: ZX_TEST_PG is not set";        \
    ::zx::test::DemoServer* var = ::zx::test::sharedServerOrSkip(backend);       \
    if (!var)                                                                    \
    return

namespace zx::test {}  // namespace zx::test
