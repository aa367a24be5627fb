// Opens asked for ahead in one request and taken by the datasets' own opens.
#include <gtest/gtest.h>

#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/runtime/exceptions.h"
#include "tests/support/remote_session.h"

namespace zx {
namespace {

using test::Backend;

class ProviderPrefetchTest : public ::testing::TestWithParam<Backend> {};

void setUp(SClientDataSet& q, SDCOMConnection& connection, const char* statement) {
    q.setObjectName(QStringLiteral("QryGnUempr"));
    q.setProviderName(QStringLiteral("DtsPGnUempr"));
    q.setRemoteServer(&connection);
    q.setCommandText(QString::fromUtf8(statement));
}

ProviderRequest requestOf(const SClientDataSet& q) {
    return ProviderRequest{q.providerName(), q.commandText(), q.params()};
}

const char* const kCompany = "SELECT cod_empr, nom_empr FROM gn_empre WHERE cod_empr = :COD_EMPR";

// The clerk's session straight to the server, or through the bridge.
void openSession(SDCOMConnection& connection, const QString& address, bool viaBridge) {
    if (!viaBridge) {
        test::openClerkSession(connection, address);
        return;
    }
    test::connectBridge(connection, address);
    const test::LoginAnswer answer =
        test::programLogin(connection, QStringLiteral("CLERK"), test::demoPassword());
    ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
    QList<Value> company{Value(QList<Value>{Value(1)})};
    connection.callAppServer(QStringLiteral("AsignaEmpresa"), company);
}

void expectResultsTaken(const QString& address, bool viaBridge) {
    SDCOMConnection connection;
    openSession(connection, address, viaBridge);
    SClientDataSet q;
    setUp(q, connection, kCompany);
    std::vector<ProviderRequest> ahead;
    for (int code : {1, 2, 1}) {
        q.paramByName(QStringLiteral("COD_EMPR")).setAsInteger(code);
        ahead.push_back(requestOf(q));
    }
    const qint64 before = connection.traffic().requests;
    connection.prefetchProviders(ahead);

    // Taken in any order, the same open twice taken twice, each with its own
    // rows; an open not asked for, or asked once more, goes to the server.
    struct Case {
        int code;
        const char* name;  // empty: no row
        qint64 requests;   // after the open, counted from before
    };
    const Case cases[] = {
        {2, "COMERCIALIZADORA DEL CARIBE, LTDA.", 1},
        {1, "INDUSTRIAS ANDINAS DEL VALLE S.A.", 1},
        {1, "INDUSTRIAS ANDINAS DEL VALLE S.A.", 1},
        {1, "INDUSTRIAS ANDINAS DEL VALLE S.A.", 2},
        {99, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        q.close();
        q.paramByName(QStringLiteral("COD_EMPR")).setAsInteger(c.code);
        q.open();
        EXPECT_EQ(connection.traffic().requests - before, c.requests);
        if (*c.name == '\0') {
            EXPECT_TRUE(q.isEmpty());
        } else {
            ASSERT_EQ(q.recordCount(), 1);
            EXPECT_EQ(q.fieldByName(QStringLiteral("nom_empr")).asString().trimmed(), c.name);
        }
    }

    // What no open took is forgotten.
    q.paramByName(QStringLiteral("COD_EMPR")).setAsInteger(2);
    connection.prefetchProviders({requestOf(q)});
    connection.dropPrefetched();
    const qint64 dropped = connection.traffic().requests;
    q.close();
    q.open();
    EXPECT_EQ(connection.traffic().requests, dropped + 1);
}

TEST_P(ProviderPrefetchTest, OpensWithTheSameStatementAndValuesTakeTheResultsAsked) {
    ZX_SHARED_SERVER(server, GetParam());
    for (const bool viaBridge : {false, true}) {
        SCOPED_TRACE(viaBridge ? "through the bridge" : "direct");
        expectResultsTaken(server->address(), viaBridge);
    }
}

// A statement the server refuses is not kept: the dataset's own open meets
// the error as it would alone, and the connection goes on serving.
TEST_P(ProviderPrefetchTest, ARefusedOpenAskedAheadFailsInTheDatasetsOwnOpen) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    SClientDataSet bad;
    setUp(bad, connection, "SELECT * FROM zx_usuar");
    QString alone;
    try {
        bad.open();
    } catch (const DatabaseError& e) {
        alone = e.message();
    }
    ASSERT_FALSE(alone.isEmpty());
    SClientDataSet good;
    setUp(good, connection, kCompany);
    good.paramByName(QStringLiteral("COD_EMPR")).setAsInteger(1);
    connection.prefetchProviders({requestOf(bad), requestOf(good)});
    try {
        bad.open();
        ADD_FAILURE() << "a refused statement opened";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), alone);
    }
    EXPECT_FALSE(bad.active());
    const qint64 before = connection.traffic().requests;
    good.open();
    EXPECT_EQ(connection.traffic().requests, before);
    EXPECT_EQ(good.recordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProviderPrefetchTest, ::testing::ValuesIn(test::allBackends()),
                         [](const auto& info) {
                             return test::backendName(info.param).toStdString();
                         });

}  // namespace
}  // namespace zx
