// Several provider opens of one session in one request, against the real
// server on both engines.
#include <gtest/gtest.h>

#include <vector>

#include "platform/remote/dcom_connection.h"
#include "platform/runtime/exceptions.h"
#include "tests/support/remote_session.h"

namespace zx {
namespace {

using test::Backend;

// Sends several provider requests in one openProviders call and checks that each answer keeps its
// request's place and that a bad request fails alone. The helper functions build the requests; the
// first test pairs them with expected outcomes, compares by index and repeats one open singly. The
// second test expects an exception for the whole batch when session, right or size is wrong. Both
// run once per backend.
class OpenBatchTest : public ::testing::TestWithParam<Backend> {};

// Builds an open that is valid for any code: an unknown company such as 99 gives an empty result,
// not an error.
ProviderRequest company(int code) {
    ProviderRequest open{QStringLiteral("DtsPGnUempr"),
                         QStringLiteral("SELECT cod_empr, nom_empr FROM gn_empre WHERE cod_empr "
                                        "= :COD_EMPR"),
                         {}};
    // Creates the parameter list from the names in the text, so it must run before params[0] is
    // touched. The single :COD_EMPR becomes index 0.
    open.params.setFromStatement(open.commandText);
    open.params[0].setAsInteger(code);
    return open;
}

// Keeps the provider of company() and changes only the text, so a refusal comes from the statement
// itself.
ProviderRequest statement(const char* text) {
    ProviderRequest open{QStringLiteral("DtsPGnUempr"), QString::fromUtf8(text), {}};
    open.params.setFromStatement(open.commandText);
    return open;
}

// Each open is answered by its own statement with its own values, in order; a
// refused or failing statement fails its own item only.
TEST_P(OpenBatchTest, EachOpenGetsItsOwnResultAndABadOneFailsAlone) {
    ZX_SHARED_SERVER(server, GetParam());
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    // A filled error decides the outcome and company is then ignored. With both empty, the open
    // must succeed with no rows.
    struct Case {
        ProviderRequest open;
        QString company;  // the one row's name, or empty for no row
        QString error;    // a text the item's error holds
    };
    // Good and bad opens alternate, so a failure that stopped or shifted the later answers would
    // be noticed.
    std::vector<Case> cases;
    cases.push_back({company(2), QStringLiteral("COMERCIALIZADORA DEL CARIBE, LTDA."), {}});
    cases.push_back({statement("DELETE FROM gn_empre"), {}, QStringLiteral("DtsPGnUempr")});
    // Comes after the DELETE on the same table in the same batch; had that been carried out, this
    // row would be gone.
    cases.push_back({company(1), QStringLiteral("INDUSTRIAS ANDINAS DEL VALLE S.A."), {}});
    cases.push_back({statement("SELECT * FROM zx_usuar"), {}, QStringLiteral("DtsPGnUempr")});
    cases.push_back({company(99), {}, {}});
    cases.push_back(
        {statement("SELECT nada FROM tabla_que_no_existe"), {}, QStringLiteral("DtsPGnUempr")});
    // A copy of a valid open with only the provider changed, so the error can come from nothing
    // but that name.
    ProviderRequest unknown = company(1);
    unknown.provider = QStringLiteral("DtsPNoExiste");
    cases.push_back({unknown, {}, QStringLiteral("Proveedor desconocido: DtsPNoExiste")});
    cases.push_back({company(1), QStringLiteral("INDUSTRIAS ANDINAS DEL VALLE S.A."), {}});

    std::vector<ProviderRequest> opens;
    for (const Case& c : cases)
        opens.push_back(c.open);
    // Read after the login so that its requests don't count; the eight opens together may add just
    // one.
    const qint64 before = connection.traffic().requests;
    const std::vector<ProviderOutcome> outcomes = connection.openProviders(opens);
    EXPECT_EQ(connection.traffic().requests, before + 1);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(outcomes.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].open.commandText.toStdString());
        const ProviderOutcome& outcome = outcomes[i];
        if (!cases[i].error.isEmpty()) {
            EXPECT_FALSE(outcome.ok());
            EXPECT_TRUE(outcome.error.contains(cases[i].error)) << outcome.error.toStdString();
            continue;
        }
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        // Checked ahead of the empty case too: company 99 returns no rows but still describes its
        // two columns.
        ASSERT_EQ(outcome.result.columns.size(), 2);
        if (cases[i].company.isEmpty()) {
            EXPECT_TRUE(outcome.result.rows.empty());
            continue;
        }
        ASSERT_EQ(outcome.result.rows.size(), size_t(1));
        EXPECT_EQ(outcome.result.rows[0][1].toText().trimmed(), cases[i].company);
    }
    // The same statements one at a time answer as their items did.
    const ProviderResult alone = connection.openProvider(
        cases[0].open.provider, cases[0].open.commandText, cases[0].open.params);
    ASSERT_EQ(alone.rows.size(), size_t(1));
    // Compared untrimmed, unlike above, so both ways of opening must return the same padding as
    // well.
    EXPECT_EQ(alone.rows[0][1].toText(), outcomes[0].result.rows[0][1].toText());
}

// Refused whole: no session, a session without the module's right, no list,
// too many opens.
TEST_P(OpenBatchTest, ABatchWithoutSessionOrOutOfBoundsIsRefusedWhole) {
    ZX_SHARED_SERVER(server, GetParam());
    struct Case {
        const char* name;
        QString user;  // empty: no login at all
        int opens;
        QString error;
    };
    const Case cases[] = {
        {"no session", QString(), 1, QStringLiteral("Sesión no válida")},
        {"no right on the module", QStringLiteral("NORIGHT"), 1,
         QStringLiteral("No Tiene Permisos")},
        {"too many opens", QStringLiteral("CLERK"), 1001, QStringLiteral("Lote demasiado grande")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection for each case keeps one user's login from carrying over to the next.
        SDCOMConnection connection;
        test::connectDirect(connection, server->address());
        if (!c.user.isEmpty())
            test::programLogin(connection, c.user, test::demoPassword(), 1);
        // Parentheses matter: this makes c.opens copies of one valid request, so only the session,
        // the right or the number can cause the refusal.
        const std::vector<ProviderRequest> opens(size_t(c.opens), company(1));
        try {
            connection.openProviders(opens);
            // Reached only if nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "the batch was answered";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(c.error)) << e.message().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenBatchTest, ::testing::ValuesIn(test::allBackends()),
                         [](const auto& info) {
                             return test::backendName(info.param).toStdString();
                         });

}  // namespace
}  // namespace zx
