// Measures, in one run, a provider open against what it cannot beat:
//   (a) a one-row open on a kept-alive connection against a raw loopback TCP
//       ping-pong of the same request and answer sizes, measured in
//       interleaved rounds and judged by the median of the per-round ratios
//       (target: at most 2x);
//   (b) a 20,000-row selection of NM_PRENO, all columns, against reading the
//       same rows in-process with QtSql from the same file (at most 3x).
// Usage: server_bench [employees=5000] [iterations=2000]. Exit 1 when a
// target is missed.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/support/ping_pong.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/remote/wire_client.h"
#include "platform/remote/wire_format.h"
#include "tests/support/demo_server.h"
#include "tests/support/remote_session.h"

namespace {

// Takes its own copy, so sorting leaves the caller's vector in round order. The vector must not be
// empty, since n / 2 - 1 would wrap at n = 0. An odd count gives the middle element, index 7 of
// the 15 rounds; an even one the mean of the two middle ones, so 1, 2, 3, 4 gives (2 + 3) / 2 =
// 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Gives the time of the fastest run in milliseconds, so runs that other work on the machine slowed
// down, or a first run with cold caches, do not count. f is called again for each run and has to
// reset whatever it accumulates.
template <typename F>
double bestOf(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? atoi(argv[1]) : 5000;
    const int iterations = argc > 2 ? atoi(argv[2]) : 2000;

    std::printf("seeding %d employees and starting wnmplinz-server...\n", employees);
    // Flushed because seeding can take a while and a redirected stdout would hold the line back
    // until later.
    std::fflush(stdout);
    zx::test::DemoServer server(zx::test::Backend::SQLite, {.employees = employees});
    // Exit code 2 means that nothing could be measured, as opposed to 1 for a missed target.
    if (!server.start()) {
        std::fprintf(stderr, "server_bench: %s\n", server.error().toLocal8Bit().constData());
        return 2;
    }
    // Both datasets below use this one connection and keep a pointer to it; declared before them,
    // it is destroyed after them.
    zx::SDCOMConnection connection;
    zx::test::openClerkSession(connection, server.address());

    // (a) one-row provider open.
    zx::SClientDataSet employee;
    employee.setObjectName("QryBiEmple");
    employee.setProviderName("DtsPBiEmple");
    employee.setRemoteServer(&connection);
    employee.setSql({"SELECT nom_empl,ape_empl,cod_inte FROM BI_EMPLE ",
                     " WHERE COD_EMPR =:COD_EMPR", "      AND COD_EMPL =:COD_EMPL"});
    // The parameters are addressed by position in the order the statement names them: 0 is
    // COD_EMPR, 1 is COD_EMPL. Reordering the WHERE clause means reordering these lines.
    employee.params()[0].setAsSmallInt(1);
    employee.params()[1].setAsFloat(1020304050.0);
    employee.open();
    // Exactly one row is required: the answer size worked out below and the meaning of the ratio
    // both rest on it.
    if (employee.recordCount() != 1) {
        std::fprintf(stderr, "server_bench: the known employee is missing\n");
        return 2;
    }
    // Sizes on the wire: the JSON bodies plus the HTTP lines and headers.
    const QByteArray requestBody =
        QJsonDocument(QJsonObject{{"provider", "DtsPBiEmple"},
                                  {"command", employee.commandText()},
                                  {"params", zx::wire::encodeParams(employee.params())},
                                  {"session", QString(64, 'a')}})
            .toJson(QJsonDocument::Compact);
    // Rebuilds the answer from the opened dataset: each field gives one column description and one
    // encoded cell of the single row, through the encoders of the wire format, so that the length
    // comes close to what the server sends.
    QJsonArray row;
    QList<zx::ProviderColumn> columns;
    for (int i = 0; i < employee.fieldCount(); ++i) {
        const zx::Field& field = employee.field(i);
        columns.append({field.fieldName(), field.dataType(), field.size()});
        row.append(zx::wire::encodeCell(field.value(), field.dataType()));
    }
    const QByteArray answerBody =
        QJsonDocument(QJsonObject{{"ok", true},
                                  {"columns", zx::wire::encodeColumns(columns)},
                                  {"rows", QJsonArray{row}}})
            .toJson(QJsonDocument::Compact);
    // Only the lengths matter, as the ping-pong sends filler bytes: a body of 240 bytes makes a
    // request of 400.
    const size_t requestSize = size_t(requestBody.size()) + 160;  // request line and headers
    const size_t answerSize = size_t(answerBody.size()) + 130;    // status line and headers
    // Untimed opens first, so that first-use costs on either side of the connection do not weigh
    // on round one.
    for (int i = 0; i < 200; ++i) {
        employee.close();
        employee.open();
    }
    // Rounds of opens and ping-pongs in turn, so that a slow moment of the
    // machine falls on both sides of a ratio.
    constexpr int kRounds = 15;
    // The default 2000 iterations give 2000 / 15 = 133 opens per round, 1995 in all. The lower
    // bound of 1 keeps the division by perRound valid when fewer than 15 iterations are asked for.
    const int perRound = std::max(1, iterations / kRounds);
    zx::bench::PingPong pingPong;
    std::vector<double> openRounds, pingRounds, ratios;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        for (int i = 0; i < perRound; ++i) {
            // The close is timed together with the open and so counts against the provider.
            employee.close();
            employee.open();
        }
        // Nanoseconds to microseconds per open: 26,600,000 ns over 133 opens is 200 us. The timer
        // is read before the ping-pong starts, which keeps its own time.
        openRounds.push_back(double(timer.nsecsElapsed()) / 1000.0 / perRound);
        pingRounds.push_back(pingPong.exchangeUs(requestSize, answerSize, perRound));
        ratios.push_back(openRounds.back() / pingRounds.back());
    }
    const double openUs = median(openRounds);
    const double pingUs = median(pingRounds);
    // The HTTP library's own round trip, for the record: no database, no JSON work.
    zx::WireClient bare(server.address());
    for (int i = 0; i < 200; ++i)
        bare.get("/hello");
    // This figure is printed for comparison and has no part in the exit code.
    timer.start();
    for (int i = 0; i < iterations; ++i)
        bare.get("/hello");
    const double helloUs = double(timer.nsecsElapsed()) / 1000.0 / iterations;
    // The median of the ratios, not the ratio of the medians. Opens of 200, 300 and 400 us against
    // pings of 100, 200 and 100 us give ratios 2, 1.5 and 4, so 2, where the medians alone would
    // give 300 / 100 = 3.
    const double ratioA = median(ratios);
    std::printf(
        "(a) one-row provider open: %.1f us; TCP ping-pong %zu/%zu bytes: %.1f us (medians of %d "
        "rounds); median of the round ratios %.2f (from %.2f to %.2f; target <= 2) %s; bare "
        "HTTP round trip (GET /hello): %.1f us\n",
        openUs, requestSize, answerSize, pingUs, kRounds, ratioA,
        *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()), ratioA <= 2.0 ? "PASS" : "MISS", helloUs);

    // (b) 20,000 rows of NM_PRENO, all columns.
    const QString statement = QStringLiteral(
        "select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA "
        "order by cod_empl, cod_conc limit :LIMITE");
    const QDate today = QDate::currentDate();
    // The period runs from the first day of last month to the last day of this one: on 15 March
    // 2024 it is 1 February to 31 March. Starting from day 1 keeps addMonths from shortening a
    // date such as the 31st.
    const QDate from = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate to = QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    db.setDatabaseName(server.payroll().sqliteFile());
    // The server is running on the same file, so this reader opens it without the right to write.
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    db.open();
    const int limit = 20000;
    {
        QSqlQuery q(db);
        q.prepare("select count(*) from nm_preno where fec_acum between ? and ?");
        q.addBindValue(from.startOfDay());
        q.addBindValue(to.startOfDay());
        // Both sides must be able to fill the limit; with fewer rows in the period the comparison
        // would not be of a 20,000-row selection.
        if (!q.exec() || !q.next() || q.value(0).toInt() < limit) {
            std::fprintf(stderr,
                         "server_bench: fewer than 20,000 movements; seed more employees\n");
            return 2;
        }
    }
    QString sqlText = statement;
    // The named marks become positional ones, so the three values bound below must follow the
    // order of the marks in the text: from, to, limit.
    sqlText.replace(":FEC_INIC", "?").replace(":FEC_FINA", "?").replace(":LIMITE", "?");
    int inProcessRows = 0;
    const double inProcessMs = bestOf(5, [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sqlText);
        q.addBindValue(from.startOfDay());
        q.addBindValue(to.startOfDay());
        q.addBindValue(limit);
        q.exec();
        const int width = q.record().count();
        // The values are kept, so that the in-process side pays for storing the rows and not just
        // for stepping over them.
        std::vector<QVariant> cells;
        // bestOf calls this five times; without the reset the count would end at 100,000.
        inProcessRows = 0;
        while (q.next()) {
            for (int i = 0; i < width; ++i)
                cells.push_back(q.value(i));
            ++inProcessRows;
        }
    });
    zx::SClientDataSet selection;
    selection.setObjectName("QryNmPreno");
    selection.setProviderName("DtsPNmPreno");
    selection.setRemoteServer(&connection);
    selection.setCommandText(statement);
    selection.paramByName("FEC_INIC").setAsDateTime(zx::DateTime::fromQDate(from));
    selection.paramByName("FEC_FINA").setAsDateTime(zx::DateTime::fromQDate(to));
    selection.paramByName("LIMITE").setAsInteger(limit);
    int providerRows = 0;
    const double providerMs = bestOf(5, [&] {
        selection.close();
        selection.open();
        providerRows = selection.recordCount();
    });
    // Both times are the best of five runs, so the ratio compares two undisturbed readings.
    const double ratioB = providerMs / inProcessMs;
    std::printf(
        "(b) %d-row NM_PRENO selection, %d columns: provider open %.1f ms; in-process "
        "QtSql %.1f ms (%d rows); ratio %.2f (target <= 3) %s\n",
        providerRows, selection.fieldCount(), providerMs, inProcessMs, inProcessRows, ratioB,
        ratioB <= 3.0 ? "PASS" : "MISS");
    // The limits 2 and 3 stand here and in the PASS and MISS texts above; they have to change
    // together, or the exit code contradicts the report.
    return ratioA <= 2.0 && ratioB <= 3.0 ? 0 : 1;
}
