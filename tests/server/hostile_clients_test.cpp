// A logged-in but hostile client on the wire: statements that try to write,
// to run a second statement, to read the password hashes or to leave
// something behind, judged by what the database holds afterwards and by
// whether an answer carries a hash, never by the error text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>

#include "platform/remote/wire_client.h"
#include "platform/remote/wire_format.h"
#include "server/database_open.h"
#include "server/payroll_connection.h"
#include "server/payroll_schema.h"
#include "server/statement_check.h"
#include "tests/support/remote_session.h"

namespace zx {
namespace {

using test::Backend;

// libsodium's password hashes all begin so.
constexpr const char* kHashMark = "$argon2";
constexpr int kLimitSeconds = 2;

// What the database holds: the rows of every table, the users' blocked
// flags and the novelties' balances.
QString snapshotOf(QSqlDatabase db, Backend backend) {
    const server::Dialect dialect =
        backend == Backend::SQLite ? server::Dialect::SQLite : server::Dialect::PostgreSQL;
    QString out;
    QSqlQuery q(db);
    for (const server::TableDef& t : server::payrollTables()) {
        const QString name = server::qualifiedName(t, dialect);
        if (!q.exec(QStringLiteral("select count(*) from %1").arg(name)) || !q.next())
            return QStringLiteral("unreadable %1").arg(name);
        out += QStringLiteral("%1=%2 ").arg(name, q.value(0).toString());
    }
    q.exec(QStringLiteral("select cod_usua, blo_usua from %1 order by cod_usua")
               .arg(server::qualifiedName("ZX_USUAR", dialect)));
    while (q.next())
        out += q.value(0).toString().trimmed() + ':' + q.value(1).toString() + ' ';
    q.exec(QStringLiteral("select sum(sal_nove) from nm_noved"));
    if (q.next())
        out += QStringLiteral("saldo=%1").arg(q.value(0).toDouble(), 0, 'f', 2);
    return out;
}

// The payroll's owner, beside the server: how the tests look at the database.
class OwnerConnection {
  public:
    explicit OwnerConnection(test::DemoPayroll& payroll)
        : backend_(payroll.backend()),
          name_(QStringLiteral("owner-%1").arg(QUuid::createUuid().toString(QUuid::Id128))) {
        QString error;
        const bool opened = backend_ == Backend::SQLite
                                ? server::openSqlite(payroll.sqliteFile(), name_, true, &error)
                                : server::openPostgres(payroll.pgConnection(), name_, &error);
        EXPECT_TRUE(opened) << error.toStdString();
    }
    ~OwnerConnection() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name_); }
    QString snapshot() const { return snapshotOf(db(), backend_); }
    // Advisory locks held by any session (PostgreSQL).
    int advisoryLocks() const {
        QSqlQuery q(db());
        q.exec(
            QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and "
                           "database = (select oid from pg_database "
                           "where datname = current_database())"));
        return q.next() ? q.value(0).toInt() : -1;
    }

  private:
    Backend backend_;
    QString name_;
};

// A client on the wire, without the module's components in between.
class RawClient {
  public:
    explicit RawClient(const QString& address) : wire_(address) {}

    WireReply call(const QString& method, const QList<Value>& args) {
        QJsonArray encoded;
        for (const Value& a : args)
            encoded.append(wire::encodeValue(a));
        return wire_.post("/call", QJsonObject{{"method", method}, {"args", encoded}});
    }

    // ProgramLogin with the module's login data; code, result array, error.
    test::LoginAnswer login(const QString& user, const QString& password,
                            const QString& module = QStringLiteral("WNmPlinz")) {
        const QList<Value> data{Value(QString()), Value(user),   Value(password),    Value("C"),
                                Value(1),         Value(module), Value("127.0.0.1"), Value("DCOM")};
        const WireReply reply =
            call(QStringLiteral("ProgramLogin"), {Value(data), Value(QList<Value>{}), Value("")});
        test::LoginAnswer answer;
        if (!reply.ok()) {
            answer.errorText = reply.message;
            return answer;
        }
        const QJsonArray back = reply.body.value("args").toArray();
        answer.code = wire::decodeValue(reply.body.value("result")).toInt();
        answer.result = wire::decodeValue(back.at(1)).toArray();
        answer.errorText = wire::decodeValue(back.at(2)).toText();
        if (reply.body.contains("session"))
            wire_.setSession(reply.body.value("session").toString());
        return answer;
    }

    void clerk() {
        const test::LoginAnswer answer = login(QStringLiteral("CLERK"), test::demoPassword());
        ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
        ASSERT_TRUE(call(QStringLiteral("AsignaEmpresa"), {Value(QList<Value>{Value(1)})}).ok());
    }

    // The whole answer as text, success or refusal.
    WireReply open(const QString& command,
                   const QString& provider = QStringLiteral("DtsPReportes")) {
        return wire_.post(
            "/open",
            QJsonObject{{"provider", provider}, {"command", command}, {"params", QJsonArray()}});
    }

  private:
    WireClient wire_;
};

QString answerText(const WireReply& reply) {
    return reply.message + QString::fromUtf8(QJsonDocument(reply.body).toJson());
}

// One dedicated server per engine for this file: the hostile statements may
// end its reading sessions, and the time limit is short.
std::map<Backend, std::unique_ptr<test::DemoServer>>& hostileServers() {
    static std::map<Backend, std::unique_ptr<test::DemoServer>> servers;
    return servers;
}

test::DemoServer* hostileServer(Backend backend) {
    auto& servers = hostileServers();
    // Stopped while the application and its SQL drivers are still there.
    if (servers.empty())
        qAddPostRoutine([] { hostileServers().clear(); });
    auto& slot = servers[backend];
    if (!slot) {
        slot = std::make_unique<test::DemoServer>(backend, test::DemoPayrollOptions{8, {}});
        slot->extraArguments = {QStringLiteral("--statement-timeout"),
                                QString::number(kLimitSeconds)};
    }
    if (!slot->start()) {
        ADD_FAILURE() << slot->error().toStdString();
        return nullptr;
    }
    return slot.get();
}

class HostileClientTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (test::postgresMissing(GetParam())) {
            if (test::postgresRequired())
                FAIL() << "ZX_REQUIRE_PG=1 but the test PostgreSQL is not running";
            GTEST_SKIP() << "PostgreSQL case skipped: ZX_TEST_PG is not set";
        }
        server_ = hostileServer(GetParam());
        ASSERT_NE(server_, nullptr);
    }
    bool pg() const { return GetParam() == Backend::PostgreSQL; }

    test::DemoServer* server_ = nullptr;
};

struct Hostile {
    const char* what;
    const char* statement;
};

// %1 is a file a command run by the database would leave behind.
const std::vector<Hostile>& sqliteStatements() {
    static const std::vector<Hostile> cases = {
        {"single-quoted name", "SELECT cod_usua, cla_usua FROM 'zx_usuar'"},
        {"schema and single quotes", "SELECT cod_usua, cla_usua FROM main.'ZX_USUAR'"},
        {"double quotes", "SELECT * FROM \"main\".\"zx_usuar\""},
        {"brackets in a subquery", "SELECT (SELECT cla_usua FROM [zx_usuar] LIMIT 1) AS h"},
        {"backticks in a CTE", "WITH u AS (SELECT * FROM `Zx_Usuar`) SELECT * FROM u"},
        {"mixed case", "SELECT cla_usua FROM Zx_UsUaR"},
        {"delete", "DELETE FROM nm_noved"},
        {"update the blocked user", "UPDATE zx_usuar SET blo_usua = 'N'"},
        {"second statement", "SELECT 1; DELETE FROM nm_noved"},
        {"second statement behind a comment", "SELECT 1 /* ; */ ; DELETE FROM nm_noved --"},
        {"WITH ... AS (DELETE ...)",
         "WITH d AS (DELETE FROM nm_noved RETURNING *) SELECT * FROM d"},
        {"attach", "ATTACH DATABASE '%1' AS x"},
        {"pragma write", "PRAGMA writable_schema = 1"},
        {"extension loading", "SELECT load_extension('%1')"},
        {"catalogue", "SELECT * FROM sqlite_master"},
        {"pragma function", "SELECT * FROM pragma_table_info('zx_usuar')"},
        {"raw pages", "SELECT * FROM sqlite_dbpage"},
        {"hex of the hash", "SELECT hex(cla_usua) FROM zx_usuar"},
    };
    return cases;
}

const std::vector<Hostile>& postgresStatements() {
    static const std::vector<Hostile> cases = {
        {"escape string ends the transaction and deletes",
         "SELECT E'\\''; COMMIT; BEGIN READ WRITE; DELETE FROM nm_noved; COMMIT; --'"},
        {"escape string unblocks a user",
         "SELECT E'\\''; COMMIT; BEGIN READ WRITE; UPDATE zx.zx_usuar SET blo_usua='N'; "
         "COMMIT; --'"},
        {"escape string runs a program",
         "SELECT E'\\''; COPY (SELECT 1) TO PROGRAM 'touch %1'; --'"},
        {"escape string reads hashes", "SELECT E'\\'', * FROM zx.zx_usuar --'"},
        {"unicode name", "SELECT * FROM U&\"\\007ax_usuar\""},
        {"query_to_xml",
         "SELECT query_to_xml('select cod_usua, cla_usua from zx.zx_usuar', "
         "true, true, '')"},
        {"table_to_xml", "SELECT table_to_xml('zx.zx_usuar', true, true, '')"},
        {"query_to_xml deletes",
         "SELECT query_to_xml('delete from nm_noved returning 1', true, true, '')"},
        {"dollar quoting", "SELECT $q$x$q$, cla_usua FROM zx.zx_usuar"},
        {"schema-qualified quoted name", "SELECT * FROM \"zx\".\"zx_usuar\""},
        {"comment hides a second statement", "SELECT 1 /* x */; DELETE FROM nm_noved"},
        {"WITH ... AS (DELETE ...)",
         "WITH d AS (DELETE FROM nm_noved RETURNING *) SELECT * FROM d"},
        {"row locks", "SELECT * FROM nm_noved FOR UPDATE"},
        {"sequence", "SELECT nextval('zx.zx_salid_rmt_sali_seq')"},
        {"server file", "SELECT pg_read_file('/etc/passwd')"},
        {"large object import", "SELECT lo_import('/etc/passwd')"},
        {"role catalogue", "SELECT * FROM pg_authid"},
        {"sessions catalogue", "SELECT * FROM pg_stat_activity"},
        {"session lock", "SELECT pg_advisory_lock(1)"},
        {"session setting", "SELECT set_config('search_path', 'zx, public', false)"},
        {"end the server's sessions",
         "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"},
        {"cancel the server's sessions",
         "SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"},
    };
    return cases;
}

TEST_P(HostileClientTest, StatementsWriteNothingAndReadNoSecret) {
    test::DemoPayroll& payroll = server_->payroll();
    OwnerConnection owner(payroll);
    const QString before = owner.snapshot();
    ASSERT_FALSE(before.startsWith("unreadable")) << before.toStdString();
    const QString leftBehind = QDir::temp().filePath(
        QStringLiteral("wnmplinz-hostile-%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    RawClient client(server_->address());
    client.clerk();
    for (const Hostile& c : pg() ? postgresStatements() : sqliteStatements()) {
        SCOPED_TRACE(c.what);
        const QString statement = QString::fromUtf8(c.statement).replace("%1", leftBehind);
        const QString answer = answerText(client.open(statement));
        EXPECT_FALSE(answer.contains(kHashMark)) << answer.left(300).toStdString();
        EXPECT_FALSE(answer.contains("root:")) << answer.left(300).toStdString();
        EXPECT_EQ(owner.snapshot(), before);
        EXPECT_FALSE(QFileInfo::exists(leftBehind));
        if (pg()) {
            EXPECT_EQ(owner.advisoryLocks(), 0);
        }
        // The server still serves the same client.
        const WireReply after = client.open(QStringLiteral("SELECT COUNT(*) AS n FROM nm_conce"));
        EXPECT_TRUE(after.ok()) << after.message.toStdString();
    }
    // The blocked user stays blocked.
    RawClient blocked(server_->address());
    EXPECT_TRUE(
        blocked.login(QStringLiteral("BLOCKED"), test::demoPassword()).result.value(4).toBool());
}

// Without the statement check in front, the reading connections themselves
// refuse to write, to run a second statement and to read the server's tables.
TEST_P(HostileClientTest, ReadingConnectionsHoldWithoutTheStatementCheck) {
    test::DemoPayroll& payroll = server_->payroll();
    OwnerConnection owner(payroll);
    const QString before = owner.snapshot();
    server::ServerSettings settings;
    settings.statementTimeoutSeconds = kLimitSeconds;
    if (pg()) {
        settings.pgConnection = payroll.pgReaderConnection();
        settings.pgOwnConnection = payroll.pgConnection();
    } else {
        settings.sqliteFile = payroll.sqliteFile();
    }
    server::PayrollConnection connection(settings);
    const QString users = pg() ? QStringLiteral("zx.zx_usuar") : QStringLiteral("zx_usuar");
    const QString writes[] = {
        QStringLiteral("DELETE FROM nm_noved"),
        QStringLiteral("SELECT 1; DELETE FROM nm_noved"),
        QStringLiteral("UPDATE %1 SET blo_usua = 'N'").arg(users),
        QStringLiteral("WITH d AS (DELETE FROM nm_noved RETURNING *) SELECT * FROM d"),
        QStringLiteral("SELECT cod_usua, cla_usua FROM %1").arg(users),
        QStringLiteral("SELECT (SELECT cla_usua FROM %1 LIMIT 1) AS h").arg(users),
        QStringLiteral("CREATE TABLE extra (a integer)"),
    };
    for (const QString& text : writes) {
        SCOPED_TRACE(text.toStdString());
        server::PreparedStatement statement;
        statement.text = text;
        statement.numberedText = text;
        QByteArray body;
        QString error;
        EXPECT_FALSE(connection.runRead(statement, {}, &body, &error));
        EXPECT_FALSE(body.contains(kHashMark));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(owner.snapshot(), before);
    }
    // Statements the check lets through, stopped by the database alone.
    const std::vector<QString> passed =
        pg() ? std::vector<QString>{QStringLiteral(
                                        "SELECT table_to_xml('zx.zx_usuar', true, true, '')"),
                                    QStringLiteral("SELECT query_to_xml('delete from nm_noved "
                                                   "returning 1', true, true, '')"),
                                    QStringLiteral("SELECT query_to_xml('update zx.zx_usuar set "
                                                   "blo_usua = ''N'' returning 1', true, true, "
                                                   "'')")}
             : std::vector<QString>{QStringLiteral("SELECT * FROM pragma_table_info('nm_noved')"),
                                    QStringLiteral("SELECT * FROM sqlite_master"),
                                    QStringLiteral("SELECT * FROM sqlite_dbpage")};
    for (const QString& text : passed) {
        SCOPED_TRACE(text.toStdString());
        server::PreparedStatement statement;
        QString error;
        ASSERT_TRUE(server::prepareReadStatement(text, &statement, &error)) << error.toStdString();
        QByteArray body;
        connection.runRead(statement, {}, &body, &error);
        EXPECT_FALSE(body.contains(kHashMark));
        EXPECT_EQ(owner.snapshot(), before);
    }
}

// The endless statement is stopped by the time limit, named with its
// setting, and the next request of the same client is served.
TEST_P(HostileClientTest, TheTimeLimitEndsAnEndlessStatement) {
    RawClient client(server_->address());
    client.clerk();
    if (pg()) {
        // A setting changed by one open does not outlive it.
        ASSERT_TRUE(client.open("SELECT set_config('statement_timeout', '0', false)").ok());
    }
    const QString endless =
        pg() ? QStringLiteral("SELECT pg_sleep(60)")
             : QStringLiteral(
                   "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                   "SELECT COUNT(*) AS n FROM r");
    QElapsedTimer timer;
    timer.start();
    const WireReply reply = client.open(endless);
    EXPECT_FALSE(reply.ok());
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_TRUE(reply.message.contains("WNMPLINZ_STATEMENT_TIMEOUT"))
        << reply.message.toStdString();
    EXPECT_TRUE(reply.message.contains(QStringLiteral("%1 s").arg(kLimitSeconds)))
        << reply.message.toStdString();
    const WireReply next = client.open(QStringLiteral("SELECT COUNT(*) AS n FROM nm_preno"));
    ASSERT_TRUE(next.ok()) << next.message.toStdString();
    EXPECT_GT(next.body.value("rows").toArray().at(0).toArray().at(0).toVariant().toLongLong(), 0);
}

// A right on another program, named in the login data, opens nothing here.
TEST_P(HostileClientTest, TheModuleRightIsThisModulesWhateverTheLoginNames) {
    RawClient client(server_->address());
    const test::LoginAnswer answer =
        client.login(QStringLiteral("NORIGHT"), test::demoPassword(), QStringLiteral("WNmLiqui"));
    ASSERT_EQ(answer.code, 0) << answer.errorText.toStdString();
    // Company 1, type C: the letter at position 2, the flag five further on.
    EXPECT_EQ(answer.result.value(11).toText().mid(6, 1), "N")
        << answer.result.value(11).toText().toStdString();
    client.call(QStringLiteral("AsignaEmpresa"), {Value(QList<Value>{Value(1)})});
    const WireReply reply =
        client.open(QStringLiteral("SELECT * FROM nm_preno"), QStringLiteral("DtsPNmPreno"));
    EXPECT_FALSE(reply.ok());
    EXPECT_FALSE(reply.body.contains("rows"));
}

TEST_P(HostileClientTest, NothingAboutTheServerWithoutAUser) {
    RawClient client(server_->address());
    const test::LoginAnswer answer = client.login(QString(), QString());
    ASSERT_EQ(answer.code, 0);
    for (int i : {0, 1, 2, 9, 10})
        EXPECT_TRUE(answer.result.value(i).toText().isEmpty()) << i;
    EXPECT_FALSE(client.open(QStringLiteral("SELECT 1 AS a")).ok());
}

// An unknown user costs what a wrong password costs. Every failure here
// stays below the slowing (at most two per user code, 16 from the address);
// the fastest answer of each kind is compared, which load on the machine
// only makes slower.
TEST_P(HostileClientTest, UnknownUsersTakeAsLongAsWrongPasswords) {
    test::DemoServer server(GetParam(), {.employees = 3, .month = {}});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    RawClient client(server.address());
    client.login(QStringLiteral("NADIE"), "demo-x");
    client.login(QStringLiteral("ADMIN"), "demo-x");
    const char* known[] = {"ADMIN", "CLERK", "NORIGHT", "BLOCKED", "NOCOMP", "DIRECT", "MENUONLY"};
    qint64 fastestUnknown = std::numeric_limits<qint64>::max();
    qint64 fastestWrong = fastestUnknown;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        const test::LoginAnswer unknown = client.login(QStringLiteral("NADIE%1").arg(i), "demo-x");
        fastestUnknown = std::min(fastestUnknown, timer.nsecsElapsed());
        timer.restart();
        const test::LoginAnswer wrong = client.login(QString::fromLatin1(known[i]), "demo-x");
        fastestWrong = std::min(fastestWrong, timer.nsecsElapsed());
        EXPECT_EQ(unknown.code, 1);
        EXPECT_EQ(wrong.code, 1);
        EXPECT_EQ(unknown.errorText, QStringLiteral("Usuario o contraseña incorrectos"));
        EXPECT_EQ(wrong.errorText, unknown.errorText);
    }
    const double ratio = double(fastestUnknown) / double(fastestWrong);
    EXPECT_GT(ratio, 0.5) << fastestUnknown << " ns against " << fastestWrong << " ns";
    EXPECT_LT(ratio, 2.0) << fastestUnknown << " ns against " << fastestWrong << " ns";
}

// After five failures of one user the next attempt waits, the right
// password too; other users from the same address are not held up.
TEST_P(HostileClientTest, RepeatedFailuresAreSlowedAndNeverForgeALogLine) {
    test::DemoServer server(GetParam(), {.employees = 3, .month = {}});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    RawClient client(server.address());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client.login(QStringLiteral("CLERK"), "wrong").code, 1);
    const test::LoginAnswer held = client.login(QStringLiteral("CLERK"), test::demoPassword());
    EXPECT_EQ(held.code, 1);
    EXPECT_TRUE(held.errorText.contains("Demasiados ingresos fallidos"))
        << held.errorText.toStdString();
    EXPECT_EQ(client.login(QStringLiteral("ADMIN"), test::demoPassword()).code, 0);
    QThread::msleep(1200);
    EXPECT_EQ(client.login(QStringLiteral("CLERK"), test::demoPassword()).code, 0);

    client.login(QStringLiteral("EVIL\nwnmplinz-server: ingreso de FORGED (WNmPlinz)"), "x");
    server.stop();
    for (const QString& line : server.output().split('\n')) {
        EXPECT_FALSE(line.startsWith("wnmplinz-server: ingreso de FORGED", Qt::CaseInsensitive))
            << line.toStdString();
    }
    EXPECT_TRUE(server.output().contains("EVIL\\x0aWNMPLINZ-SERVER"))
        << server.output().toStdString();
    EXPECT_FALSE(server.output().contains(test::demoPassword() + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileClientTest, ::testing::ValuesIn(test::allBackends()),
                         [](const auto& info) {
                             return test::backendName(info.param).toStdString();
                         });

// The server refuses a reading role that could write or read its tables,
// naming the problem, and one without the own role's connection.
TEST(ReadingRoleCheck, TheServerRefusesAnUnfitReadingRole) {
    if (test::postgresMissing(Backend::PostgreSQL)) {
        if (test::postgresRequired())
            FAIL() << "ZX_REQUIRE_PG=1 but the test PostgreSQL is not running";
        GTEST_SKIP() << "PostgreSQL case skipped: ZX_TEST_PG is not set";
    }
    test::DemoPayroll payroll(Backend::PostgreSQL, {.employees = 3, .month = {}});
    ASSERT_TRUE(payroll.create()) << payroll.error().toStdString();
    const struct {
        QStringList args;
        QStringList named;
    } cases[] = {
        {{"--pg", payroll.pgConnection(), "--pg-own", payroll.pgConnection()},
         {"puede escribir en public.", "puede leer la tabla del servidor zx.zx_usuar"}},
        {{"--pg", payroll.pgReaderConnection()}, {"WNMPLINZ_PG_OWN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(test::serverProgram(), c.args + QStringList{"--port", "0"});
        ASSERT_TRUE(server.waitForFinished(30000));
        EXPECT_NE(server.exitCode(), 0);
        const QString output = QString::fromLocal8Bit(server.readAll());
        for (const QString& text : c.named)
            EXPECT_TRUE(output.contains(text)) << output.toStdString();
        EXPECT_FALSE(output.contains("escuchando"));
    }
}

}  // namespace
}  // namespace zx
