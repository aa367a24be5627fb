// The server keeps serving: bodies too large or without a session are refused
// before they cost memory, trickling and idle sockets hold no thread, a long
// statement holds up nobody else, idle sessions expire with their message,
// and a result has a size limit.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/data/params.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/wire_client.h"
#include "platform/runtime/exceptions.h"
#include "tests/support/demo_server.h"
#include "tests/support/remote_session.h"

namespace zx {
namespace {

using test::Backend;

// A server of its own with the given settings, on a small payroll.
std::unique_ptr<test::DemoServer> startServer(Backend backend, const QStringList& settings) {
    test::DemoPayrollOptions payroll;
    payroll.employees = 5;
    auto server = std::make_unique<test::DemoServer>(backend, payroll);
    server->extraArguments = settings;
    if (!server->start()) {
        ADD_FAILURE() << server->error().toStdString();
        return nullptr;
    }
    return server;
}

std::unique_ptr<QTcpSocket> connectRaw(int port) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    EXPECT_TRUE(socket->waitForConnected(5000)) << socket->errorString().toStdString();
    return socket;
}

// Reads until the server closes or the answer's body is complete.
QByteArray readAnswer(QTcpSocket& socket, int timeoutMs = 10000) {
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(200)) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        answer += socket.readAll();
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end >= 0) {
            const qsizetype at = answer.toLower().indexOf("content-length:");
            const int length =
                at >= 0 ? answer.mid(at + 15, answer.indexOf('\r', at) - at - 15).trimmed().toInt()
                        : 0;
            if (answer.size() >= end + 4 + length)
                break;
        }
    }
    return answer;
}

QString errorOf(const QByteArray& answer) {
    const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
    return QJsonDocument::fromJson(body).object().value("error").toString();
}

QByteArray post(const char* path, const QByteArray& body, qint64 declaredLength = -1) {
    return QByteArray("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/json\r\nContent-Length: " +
           QByteArray::number(declaredLength >= 0 ? declaredLength : body.size()) + "\r\n\r\n" +
           body;
}

// Many tiny JSON values: what costs a decoder the most memory per byte.
QByteArray tinyValues(int count) {
    QByteArray values;
    values.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        values += i ? ",0" : "0";
    }
    return values;
}

TEST(ServingLimits, RequestsAreRefusedByTheirFaultBeforeTheyAreDecoded) {
    auto server = startServer(Backend::SQLite, {"--max-body-kb", "256"});
    ASSERT_TRUE(server);
    struct Case {
        const char* name;
        const char* path;
        QByteArray body;
        qint64 declaredLength;  // -1: the body's
        const char* status;
        const char* text;
    };
    const Case cases[] = {
        // Only the headers are sent: the refusal comes without the body.
        {"declared body over the limit", "/open", "{", 50 * 1024 * 1024, "413",
         "WNMPLINZ_MAX_BODY_KB"},
        // Sent whole: the answer still reaches the client, the rest is dropped.
        {"body over the limit sent whole", "/open", QByteArray(2 * 1024 * 1024, ' '), -1, "413",
         "WNMPLINZ_MAX_BODY_KB"},
        {"open without a session", "/open",
         "{\"provider\":\"DtsPNmConce\",\"params\":[" + tinyValues(100000) + "]}", -1, "403",
         "Sesión no válida"},
        {"call with a forged session and undecodable arguments", "/call",
         "{\"method\":\"AsignaEmpresa\",\"session\":\"f00\",\"args\":[[\"zz\"]]}", -1, "403",
         "Sesión no válida"},
        {"login larger than any login", "/call",
         "{\"method\":\"ProgramLogin\",\"args\":[" + tinyValues(60000) + "]}", -1, "413",
         "un ingreso no pasa de"},
        {"login with a value out of the wire format", "/call",
         "{\"method\":\"ProgramLogin\",\"args\":[[\"zz\"]]}", -1, "400",
         "Petición mal formada: argumento 1 de ProgramLogin: etiqueta 'zz'"},
        {"body that is no JSON", "/call", "{\"method\":\"ProgramLogin\",", -1, "400",
         "el cuerpo no es JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto socket = connectRaw(server->port());
        socket->write(post(c.path, c.body, c.declaredLength));
        const QByteArray answer = readAnswer(*socket);
        EXPECT_TRUE(answer.startsWith(QByteArray("HTTP/1.1 ") + c.status))
            << answer.left(200).toStdString();
        EXPECT_TRUE(errorOf(answer).contains(QString::fromUtf8(c.text)))
            << errorOf(answer).toStdString();
        // The blame is the request's, never the server's answer.
        EXPECT_FALSE(errorOf(answer).contains("Respuesta mal formada"));
    }
    // The refusals cost nothing lasting: a client is served as before.
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    const ProviderResult rows =
        connection.openProvider("DtsPNmConce", "select cod_conc from nm_conce", ParamList());
    EXPECT_FALSE(rows.rows.empty());
}

// A client that asks before it sends its body is told to go on, or refused
// from the headers alone.
TEST(ServingLimits, AClientAskingToSendItsBodyIsAnsweredFromTheHeaders) {
    auto server = startServer(Backend::SQLite, {"--max-body-kb", "256"});
    ASSERT_TRUE(server);
    struct Case {
        const char* name;
        qint64 declaredLength;
        const char* firstAnswer;
    };
    const Case cases[] = {
        {"within the limit", 34, "HTTP/1.1 100 Continue\r\n\r\n"},
        {"over the limit", 50 * 1024 * 1024, "HTTP/1.1 413"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto socket = connectRaw(server->port());
        socket->write(
            "POST /open HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
            "Content-Length: " +
            QByteArray::number(c.declaredLength) + "\r\n\r\n");
        ASSERT_TRUE(socket->waitForReadyRead(10000));
        EXPECT_TRUE(socket->readAll().startsWith(c.firstAnswer));
    }
}

TEST(ServingLimits, TricklingAndIdleSocketsDoNotHoldAnotherClientsRequest) {
    // Two request threads, and more slow sockets than threads.
    auto server = startServer(Backend::SQLite, {"--threads", "2", "--request-timeout", "30"});
    ASSERT_TRUE(server);
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(connectRaw(server->port()));
        if (i % 2 == 0) {
            // A request begun and never finished.
            slow.back()->write("POST /call HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le");
            slow.back()->waitForBytesWritten(1000);
        }
    }
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    const ProviderResult rows =
        connection.openProvider("DtsPNmConce", "select cod_conc from nm_conce", ParamList());
    EXPECT_FALSE(rows.rows.empty());
    // Served while every slow socket was still waiting.
    for (const auto& socket : slow) {
        socket->waitForReadyRead(20);
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(socket->bytesAvailable(), 0);
    }
}

TEST(ServingLimits, ARequestThatDoesNotArriveInTimeIsClosedAndTheClientGoesOn) {
    auto server = startServer(Backend::SQLite, {"--request-timeout", "1"});
    ASSERT_TRUE(server);
    auto socket = connectRaw(server->port());
    socket->write("POST /call HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\n{\"met");
    const QByteArray answer = readAnswer(*socket, 10000);
    EXPECT_TRUE(answer.isEmpty()) << answer.toStdString();
    EXPECT_NE(socket->state(), QAbstractSocket::ConnectedState);
    auto next = connectRaw(server->port());
    next->write("GET /hello HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(readAnswer(*next).startsWith("HTTP/1.1 200"));
}

class ServingLimitsTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (test::postgresMissing(GetParam()) && !test::postgresRequired())
            GTEST_SKIP() << "PostgreSQL case skipped: ZX_TEST_PG is not set";
        ASSERT_FALSE(test::postgresMissing(GetParam())) << "ZX_REQUIRE_PG=1 without ZX_TEST_PG";
    }
};

TEST_P(ServingLimitsTest, AnIdleSessionExpiresWithItsMessageAndAUsedOneDoesNot) {
    auto server = startServer(GetParam(), {"--session-idle", "1"});
    ASSERT_TRUE(server);
    SDCOMConnection used;
    test::openClerkSession(used, server->address());
    SDCOMConnection idle;
    test::openClerkSession(idle, server->address());
    // Used every 0.4 s for longer than the idle time: still valid.
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(400);
        QList<Value> company{Value(QList<Value>{Value(1)})};
        EXPECT_NO_THROW(used.callAppServer(QStringLiteral("AsignaEmpresa"), company));
    }
    try {
        idle.openProvider("DtsPNmConce", "select cod_conc from nm_conce", ParamList());
        FAIL() << "an expired session was served";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("El tiempo de sesión ha sido superado")) << e.what();
        EXPECT_TRUE(e.message().contains("WNMPLINZ_SESSION_IDLE")) << e.what();
    }
    // A new login goes on.
    ASSERT_EQ(test::programLogin(idle, "CLERK", test::demoPassword()).code, 0);
    EXPECT_NO_THROW(idle.openProvider("DtsPNmConce", "select cod_conc from nm_conce", ParamList()));
}

TEST_P(ServingLimitsTest, AResultOverItsLimitIsRefusedNamingItAndTheClientGoesOn) {
    auto server = startServer(GetParam(), {"--max-result-mb", "1"});
    ASSERT_TRUE(server);
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    // About 2.5 MB of rows, and just under the limit.
    const QString rows = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i, 'abcdefghijklmnopqrst' AS t FROM n");
    try {
        connection.openProvider("DtsPNmConce", rows.arg(100000), ParamList());
        FAIL() << "a result over the limit was served";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("DtsPNmConce")) << e.what();
        EXPECT_TRUE(e.message().contains("1 MB")) << e.what();
        EXPECT_TRUE(e.message().contains("WNMPLINZ_MAX_RESULT_MB")) << e.what();
    }
    const ProviderResult small =
        connection.openProvider("DtsPNmConce", rows.arg(20000), ParamList());
    EXPECT_EQ(small.rows.size(), size_t(20000));
}

// A request that runs long leaves the sockets to the other threads: a new
// client logs in and opens while the long statement still runs.
TEST_P(ServingLimitsTest, AStatementThatRunsLongDoesNotHoldUpTheOtherClients) {
    auto server = startServer(GetParam(), {"--threads", "2", "--statement-timeout", "6"});
    ASSERT_TRUE(server);
    SDCOMConnection reader;
    test::openClerkSession(reader, server->address());
    const QString endless =
        GetParam() == Backend::PostgreSQL
            ? QStringLiteral("SELECT pg_sleep(60)")
            : QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                  "SELECT MAX(i) FROM n");
    std::atomic<bool> longDone = false;
    std::thread longRead([&] {
        try {
            reader.openProvider("DtsPNmConce", endless, ParamList());
        } catch (const Error&) {
            // Ended by the time limit.
        }
        longDone = true;
    });
    QThread::msleep(300);
    SDCOMConnection other;
    test::openClerkSession(other, server->address());
    const ProviderResult rows =
        other.openProvider("DtsPNmConce", "select cod_conc from nm_conce", ParamList());
    EXPECT_FALSE(rows.rows.empty());
    EXPECT_FALSE(longDone) << "served only once the long statement had ended";
    longRead.join();
}

INSTANTIATE_TEST_SUITE_P(Backends, ServingLimitsTest, ::testing::ValuesIn(test::allBackends()),
                         [](const auto& info) {
                             return test::backendName(info.param).toStdString();
                         });

}  // namespace
}  // namespace zx

namespace zx {
namespace {

QString journalMode(const QString& file) {
    QString mode;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "journal-probe");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next())
                mode = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase("journal-probe");
    return mode;
}

bool setJournalMode(const QString& file, const QString& mode) {
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "journal-set");
        db.setDatabaseName(file);
        QSqlQuery q(db);
        ok = db.open() && q.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(mode)) &&
             q.next() && q.value(0).toString().compare(mode, Qt::CaseInsensitive) == 0;
    }
    QSqlDatabase::removeDatabase("journal-set");
    return ok;
}

// Reads never wait on the exit records the server writes: the seed makes the
// file write-ahead-logged and the server switches one that is not.
TEST(SqliteJournal, TheSeedWritesAheadAndTheServerSwitchesAFileThatDoesNot) {
    test::DemoPayrollOptions options;
    options.employees = 5;
    test::DemoServer server(Backend::SQLite, options);
    ASSERT_TRUE(server.payroll().create()) << server.payroll().error().toStdString();
    const QString file = server.payroll().sqliteFile();
    EXPECT_EQ(journalMode(file), "wal");
    ASSERT_TRUE(setJournalMode(file, "delete"));
    ASSERT_EQ(journalMode(file), "delete");
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_EQ(journalMode(file), "wal");
}

// An exit is a write: it must not wait for a read that takes long, as it
// would behind the rollback journal's lock and then fail "database is locked".
TEST(SqliteJournal, AnExitIsWrittenWhileALongReadRuns) {
    test::DemoPayrollOptions options;
    options.employees = 5;
    test::DemoServer server(Backend::SQLite, options);
    // The read runs until the time limit stops it, beyond the busy timeout.
    server.extraArguments = {"--statement-timeout", "7"};
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SDCOMConnection reader;
    test::openClerkSession(reader, server.address());
    SDCOMConnection leaver;
    test::openClerkSession(leaver, server.address());
    std::thread longRead([&] {
        try {
            reader.openProvider("DtsPNmConce",
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                "SELECT MAX(i) FROM n, nm_conce",
                                ParamList());
        } catch (const Error&) {
            // Stopped by the time limit, as it should be.
        }
    });
    QThread::msleep(500);
    QList<Value> exit{Value(QStringLiteral("WNmPlinz"))};
    EXPECT_NO_THROW(leaver.callAppServer(QStringLiteral("ActualizarSalidas"), exit));
    longRead.join();
}

TEST(DamagedDatabase, AFileDamagedWhileServedSaysSoAndNamesTheFile) {
    test::DemoPayrollOptions options;
    options.employees = 5;
    test::DemoServer server(Backend::SQLite, options);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QString file = server.payroll().sqliteFile();
    {
        // Everything after the first page: the tables' pages.
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        const qint64 size = damaged.size();
        damaged.seek(4096);
        damaged.write(QByteArray(int(size - 4096), '\x5a'));
    }
    SDCOMConnection connection;
    test::connectDirect(connection, server.address());
    try {
        test::programLogin(connection, "CLERK", test::demoPassword());
        FAIL() << "a damaged file was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("está dañada o no se puede leer")) << e.what();
        EXPECT_TRUE(e.message().contains(QFileInfo(file).absoluteFilePath())) << e.what();
    }
}

}  // namespace
}  // namespace zx
