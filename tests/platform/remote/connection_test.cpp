/*
 * Drives an SDCOMConnection against a demo server, straight or through the bridge, from connecting
 * and logging in to calling methods and opening providers. A login must come before the other
 * calls, because the session it creates is what the server checks. The parameterised tests repeat
 * for each backend on a shared server, while the failure tests that stop or tune a server start
 * their own. Refusals are checked by the text of the error as well as by its type, since users see
 * that text.
 */
#include "platform/remote/dcom_connection.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QThread>

#include "platform/data/params.h"
#include "platform/remote/bridge.h"
#include "platform/remote/provider_dataset.h"
#include "platform/runtime/exceptions.h"
#include "tests/support/remote_session.h"

namespace zx {
namespace {

using test::Backend;

// Adds nothing to the gtest base; it exists to carry the backend as the test parameter.
class ConnectionTest : public ::testing::TestWithParam<Backend> {};

TEST_P(ConnectionTest, LogsInThroughTheDirectConnection) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::connectDirect(connection, server->address());
    EXPECT_TRUE(connection.connected());
    const test::LoginAnswer answer =
        test::programLogin(connection, QStringLiteral("CLERK"), test::demoPassword(), 1);
    ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
    // An assertion rather than an expectation, because the lines below index into the answer up to
    // position 14.
    ASSERT_EQ(answer.result.size(), 16);
    EXPECT_EQ(answer.result[0].toText(), GetParam() == Backend::SQLite ? "SQLITE" : "PG");
    EXPECT_FALSE(answer.result[4].toBool());
    EXPECT_TRUE(answer.result[6].toBool());
    // Position 7 lists the company numbers and position 8 their names. The names are quoted
    // because one of them contains a comma itself, so splitting position 8 at commas would give
    // three parts for two companies.
    EXPECT_EQ(answer.result[7].toText(), "1,2");
    EXPECT_EQ(answer.result[8].toText(),
              "\"INDUSTRIAS ANDINAS DEL VALLE S.A.\",\"COMERCIALIZADORA DEL CARIBE, LTDA.\"");
    EXPECT_EQ(answer.result[13].toText(), "dd/mm/yyyy");
    EXPECT_EQ(answer.result[14].type(), ValueType::Int16);
    EXPECT_GE(answer.result[14].toInt(), 1);
    // Host argument "1C": the type letter at position 2, the access flag at 7.
    const QString permissions = answer.result[11].toText();
    // Positions in the permission text count from 1 but at() counts from 0, so position 7 is at(6)
    // and the text needs at least seven characters.
    ASSERT_GE(permissions.size(), 7);
    EXPECT_EQ(permissions.at(1), QChar('C'));
    EXPECT_EQ(permissions.at(6), QChar('S'));
}

TEST_P(ConnectionTest, LogsInThroughTheBridge) {
    ZX_SHARED_SERVER(server, GetParam());
    for (const QString& protocol : {QStringLiteral("HTTP"), QStringLiteral("socket")}) {
        SCOPED_TRACE(protocol.toStdString());
        SDCOMConnection connection;
        test::connectBridge(connection, server->address(), protocol);
        const test::LoginAnswer answer =
            test::programLogin(connection, QStringLiteral("ADMIN"), test::demoPassword(), 2, "A");
        ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
        EXPECT_EQ(answer.result[11].toText().at(1), QChar('A'));
        // The call takes one argument that is itself an array holding the company number, hence
        // the nested lists. Company 2 is accepted here, while the user NORIGHT is refused it in a
        // later test.
        QList<Value> company{Value(QList<Value>{Value(2)})};
        EXPECT_NO_THROW(connection.callAppServer(QStringLiteral("AsignaEmpresa"), company));
    }
}

TEST_P(ConnectionTest, BridgeRefusesWhatItDoesNotKnow) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection unknown;
    unknown.SServerGUID = "{00000000-0000-0000-0000-000000000000}";
    unknown.SServerName = test::kBridgeName;
    unknown.PublicKeyToken = test::kBridgeToken;
    try {
        unknown.setConnected(true);
        FAIL() << "an unregistered bridge class connected";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("Clase no registrada")) << e.what();
    }
    // A failed attempt must leave the connection reporting itself closed, not half open.
    EXPECT_FALSE(unknown.connected());

    SDCOMConnection bridge;
    bridge.SServerGUID = test::kBridgeGuid;
    bridge.SServerName = test::kBridgeName;
    bridge.PublicKeyToken = test::kBridgeToken;
    bridge.setConnected(true);
    QList<Value> login{Value(QList<Value>{}), Value(QList<Value>{}), Value(QString())};
    // The bridge is connected at this point but has not been told which server to talk to, so the
    // login has nowhere to go. Set_Appserver has to come first.
    EXPECT_THROW(bridge.callAppServer("ProgramLogin", login), Error) << "no Set_Appserver yet";
    QList<Value> ftp{Value("FTP"), Value(server->address())};
    try {
        bridge.callAppServer(QStringLiteral("Set_Appserver"), ftp);
        FAIL() << "protocol FTP accepted";
    } catch (const Error& e) {
        // The message must name both the refused protocol and one that would be accepted, so the
        // reader can correct the setting.
        EXPECT_TRUE(e.message().contains("FTP")) << e.what();
        EXPECT_TRUE(e.message().contains("HTTP")) << e.what();
    }
}

TEST_P(ConnectionTest, LoginAnswersFollowTheUser) {
    ZX_SHARED_SERVER(server, GetParam());
    // Each row gives a user, the expected login code and what the answer must hold. Code 1 is a
    // refused login, and its rows leave the remaining columns unused. Code 2, seen with MENUONLY,
    // still brings a full answer, so a code other than 0 does not by itself mean failure.
    const struct {
        const char* user;
        const char* password;
        int code;
        int companies;  // -1: not checked
        QChar typeLetter;
        QChar flag;
        bool blocked;
    } cases[] = {
        {"CLERK", "wrong", 1, -1, {}, {}, false},   {"NOBODY", "demo", 1, -1, {}, {}, false},
        {"clerk", "demo", 0, 2, 'C', 'S', false},   {"MENUONLY", "demo", 2, 1, 'C', 'S', false},
        {"NORIGHT", "demo", 0, 1, 'C', 'N', false}, {"DIRECT", "demo", 0, 1, 'D', 'N', false},
        {"ADMIN", "demo", 0, 2, 'A', 'S', false},   {"BLOCKED", "demo", 0, 1, 'C', 'S', true},
        {"NOCOMP", "demo", 0, 0, 'C', 'S', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        SDCOMConnection connection;
        test::connectDirect(connection, server->address());
        // Rows with "demo" log in with test::demoPassword(); other text, such as "wrong", is sent
        // as written.
        const QString password =
            QString::fromLatin1(c.password) == "demo" ? test::demoPassword() : c.password;
        const test::LoginAnswer answer = test::programLogin(connection, c.user, password, 1);
        EXPECT_EQ(answer.code, c.code);
        if (c.code == 1) {
            // A wrong password and an unknown user get the same text, so the answer doesn't tell
            // which of the two was wrong.
            EXPECT_EQ(answer.errorText, "Usuario o contraseña incorrectos");
            continue;
        }
        ASSERT_EQ(answer.result.size(), 16);
        // BLOCKED logs in with code 0; the block shows in position 4, with the explanation in
        // position 3. A client that looks at the code alone would miss it.
        EXPECT_EQ(answer.result[4].toBool(), c.blocked);
        if (c.blocked) {
            EXPECT_EQ(answer.result[3].toText(),
                      "Usuario bloqueado por la administración de nómina. Comuníquese con el área "
                      "de sistemas.");
        }
        EXPECT_EQ(answer.result[6].toBool(), c.companies > 0);
        if (c.companies >= 0) {
            // Skipping empty parts matters for NOCOMP: splitting an empty text would otherwise
            // give one empty part and count 1 instead of 0. "1,2" gives 2.
            EXPECT_EQ(answer.result[7].toText().split(',', Qt::SkipEmptyParts).size(), c.companies);
        }
        EXPECT_EQ(answer.result[11].toText().at(1), c.typeLetter);
        EXPECT_EQ(answer.result[11].toText().at(6), c.flag);
    }
}

TEST_P(ConnectionTest, AsignaEmpresaRefusesACompanyTheUserMayNotSee) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::connectDirect(connection, server->address());
    ASSERT_EQ(test::programLogin(connection, "NORIGHT", test::demoPassword()).code, 0);
    // NORIGHT has one company. Number 1 is accepted first, which shows that the later refusal
    // concerns company 2 and not the session or the form of the call.
    QList<Value> own{Value(QList<Value>{Value(1)})};
    EXPECT_NO_THROW(connection.callAppServer(QStringLiteral("AsignaEmpresa"), own));
    QList<Value> other{Value(QList<Value>{Value(2)})};
    try {
        connection.callAppServer(QStringLiteral("AsignaEmpresa"), other);
        FAIL() << "company 2 accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("empresa 2")) << e.what();
    }
}

TEST_P(ConnectionTest, CallsNeedTheSessionOfALogin) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::connectDirect(connection, server->address());
    QList<Value> company{Value(QList<Value>{Value(1)})};
    // Being connected is not enough: no login has been made yet, so both the method call and the
    // provider open are refused.
    EXPECT_THROW(connection.callAppServer(QStringLiteral("AsignaEmpresa"), company), Error);
    ParamList params;
    EXPECT_THROW(connection.openProvider("DtsPNmConce", "select * from nm_conce", params),
                 DatabaseError);
    // A blocked user gets its answer but no session.
    ASSERT_EQ(test::programLogin(connection, "BLOCKED", test::demoPassword()).code, 0);
    // The same open that failed before the login still fails after it, so code 0 is no proof that
    // a session exists.
    EXPECT_THROW(connection.openProvider("DtsPNmConce", "select * from nm_conce", params),
                 DatabaseError);
}

// Covers two ways of refusing. An unknown method called without arguments raises, whereas an
// unknown remote function returns -1 and puts its explanation into the argument list.
TEST_P(ConnectionTest, UnknownMethodsAndRemoteFunctionsAreRefusedClearly) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    QList<Value> none;
    try {
        connection.callAppServer(QStringLiteral("BorrarTodo"), none);
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("BorrarTodo")) << e.what();
    }
    // The arguments are the function name, data in, data out and the error text. The list is
    // passed by reference and the call writes the error back into its last entry.
    QList<Value> remote{Value("NoExiste"), Value(1), Value(), Value(QString())};
    EXPECT_EQ(connection.callAppServer(QStringLiteral("ExecRemoteFunction"), remote).toInt(), -1);
    EXPECT_TRUE(remote[3].toText().contains("NoExiste"));
    QList<Value> asFunction{Value(1), Value(), Value(QString())};  // data in, data out, error
    // An unknown method name called with these three arguments is answered as a remote function:
    // the result is -1 instead of an exception, unlike BorrarTodo above.
    EXPECT_EQ(connection.callAppServer(QStringLiteral("CalcularAlgo"), asFunction).toInt(), -1);
    EXPECT_TRUE(asFunction[1].isEmpty());
    EXPECT_EQ(asFunction[2].toText(), "Función remota desconocida: CalcularAlgo");
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionTest, ::testing::ValuesIn(test::allBackends()),
                         [](const auto& info) {
                             // gtest builds the test names from this text, so it must be unique
                             // for each backend and hold only letters, digits and underscores.
                             return test::backendName(info.param).toStdString();
                         });

TEST(ConnectionFailure, ServerNotRunningNamesServerAndPort) {
    QTcpServer probe;  // a port that nobody serves
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port has to be read before close(), because a QTcpServer that isn't listening reports
    // port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    SDCOMConnection connection;
    try {
        test::connectDirect(connection, QStringLiteral("127.0.0.1:%1").arg(port));
        FAIL() << "connected to nothing";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("127.0.0.1")) << e.what();
        EXPECT_TRUE(e.message().contains(QString::number(port))) << e.what();
        // A sentence of its own, not the library's bare word.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("No se pudo conectar con el servidor de aplicaciones en 127.0.0.1, "
                           "puerto %1: ")
                .arg(port)))
            << e.what();
        EXPECT_TRUE(e.message().endsWith('.')) << e.what();
        // Guards against an English socket message, such as one beginning with "Connection", being
        // appended to the Spanish sentence.
        EXPECT_FALSE(e.message().contains("Connection")) << e.what();
    }
    EXPECT_FALSE(connection.connected());
}

TEST(ConnectionFailure, ServerGoneMidSessionRaisesAndTheClientStaysUsable) {
    // This test stops its server halfway, which would break other tests if it used the shared one.
    test::DemoServer server(Backend::SQLite, {.employees = 5});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SDCOMConnection connection;
    test::openClerkSession(connection, server.address());
    SClientDataSet concepts;
    concepts.setObjectName("QryNmConce");
    concepts.setProviderName("DtsPNmConce");
    concepts.setRemoteServer(&connection);
    concepts.setCommandText("select cod_conc from nm_conce");
    concepts.open();
    EXPECT_GT(concepts.recordCount(), 0);
    concepts.close();

    server.stop();
    EXPECT_THROW(concepts.open(), Error);
    // The failed open must leave the dataset closed, so that the same object can be opened again
    // once the server is back.
    EXPECT_FALSE(concepts.active());
    QList<Value> company{Value(QList<Value>{Value(1)})};
    try {
        connection.callAppServer(QStringLiteral("AsignaEmpresa"), company);
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QString::number(server.port()))) << e.what();
    }

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The old link is closed explicitly before logging in again on the restarted server. The
    // dataset keeps its provider, statement and connection pointer, so afterwards it needs nothing
    // more than open().
    connection.setConnected(false);
    test::openClerkSession(connection, server.address());
    concepts.open();
    EXPECT_GT(concepts.recordCount(), 0);
}

TEST(ConnectionFailure, AConnectionTheServerClosedWhileIdleIsOpenedAgain) {
    test::DemoServer server(Backend::SQLite, {.employees = 5});
    // The arguments must be set before start(), which launches the server with them.
    server.extraArguments = {QStringLiteral("--keep-alive"), QStringLiteral("1")};
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SDCOMConnection connection;
    test::openClerkSession(connection, server.address());
    // The pause has to outlast the server's keep-alive. With a shorter one the link would still be
    // open and the call below would prove nothing about reopening.
    QThread::msleep(2500);
    QList<Value> company{Value(QList<Value>{Value(2)})};
    // No login is repeated here, so the call succeeds only if the connection reopens the link by
    // itself and the earlier session still counts.
    EXPECT_NO_THROW(connection.callAppServer(QStringLiteral("AsignaEmpresa"), company));
}

}  // namespace
}  // namespace zx
