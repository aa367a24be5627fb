// Many clerks at once against the real server, on SQLite and on PostgreSQL:
// 1, 50 and 200 clients, each on its own kept-alive connection, each making
// about one request a second through the module's connection component
// (login, company, provider opens, exit). Per run: clients served, errors,
// latency p50/p95/max, requests per second and the server's peak memory; the
// ratio is the run's p95 over the one-client p95 of the same engine, in this
// same run (target: every client served, no errors, ratio at most 10). The
// clients' start times spread over one cycle, so logins come at the rate a
// steady crowd makes them.
// PostgreSQL runs when ZX_TEST_PG names the test server (bench/run.sh starts
// one); without it that engine is skipped, saying so.
// Usage: load_bench [cycles=2] [clients...=1 50 200]. Exit 1 on a miss.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/data/params.h"
#include "platform/remote/dcom_connection.h"
#include "platform/runtime/exceptions.h"
#include "tests/support/demo_server.h"
#include "tests/support/remote_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using zx::test::Backend;

constexpr double kMaxRatio = 10.0;

// The kinds of request a cycle makes, for the latencies of each.
enum Kind { kLogin, kCompany, kOpen, kExit, kKinds };
constexpr const char* kKindNames[kKinds] = {"login", "company", "open", "exit"};

struct ClientResult {
    std::vector<double> latenciesMs;
    std::vector<double> byKind[kKinds];
    int errors = 0;
    bool served = false;
    QString firstError;
};

struct RunResult {
    int clients = 0;
    int served = 0;
    int errors = 0;
    std::vector<double> latenciesMs;
    std::vector<double> byKind[kKinds];
    double seconds = 0;
    double peakMb = 0;
    QString firstError;
};

// The opens of one cycle: the company record and the lookups the form makes.
struct Open {
    const char* provider;
    const char* statement;  // empty: the provider's own
};
constexpr Open kOpens[] = {
    {"DtsGnEmpre", ""},
    {"DtsPNmConce", "select cod_conc, nom_conc from nm_conce"},
    {"DtsPBiEmple",
     "SELECT nom_empl,ape_empl,cod_inte FROM BI_EMPLE WHERE COD_EMPR =:COD_EMPR AND COD_EMPL "
     "=:COD_EMPL"},
    {"DtsPNmTNomi", "select * from nm_tnomi"},
};

constexpr int kRequestsPerCycle = 3 + 2 * int(std::size(kOpens));

zx::ParamList paramsOf(const Open& open) {
    zx::ParamList params;
    if (QByteArray(open.provider) == "DtsGnEmpre") {
        params.append(zx::Param(QStringLiteral("PSM_COD_EMPR"))).setAsSmallInt(1);
    } else if (QByteArray(open.provider) == "DtsPBiEmple") {
        params.append(zx::Param(QStringLiteral("COD_EMPR"))).setAsSmallInt(1);
        params.append(zx::Param(QStringLiteral("COD_EMPL"))).setAsFloat(1020304050.0);
    }
    return params;
}

// One clerk: cycles of login, company, two rounds of the opens and exit, one
// request a second from its start time on.
ClientResult runClient(const QString& address, Clock::time_point start, int cycles) {
    ClientResult result;
    Clock::time_point next = start;
    auto timed = [&](Kind kind, auto&& request) {
        std::this_thread::sleep_until(next);
        next += std::chrono::seconds(1);
        const Clock::time_point t0 = Clock::now();
        bool ok = true;
        try {
            ok = request();
        } catch (const zx::Error& e) {
            ok = false;
            if (result.firstError.isEmpty())
                result.firstError = e.message();
        } catch (const std::exception& e) {
            ok = false;
            if (result.firstError.isEmpty())
                result.firstError = QString::fromLocal8Bit(e.what());
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        result.latenciesMs.push_back(ms);
        result.byKind[kind].push_back(ms);
        if (!ok)
            ++result.errors;
        return ok;
    };
    zx::SDCOMConnection connection;
    bool everyCycleServed = true;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        bool served = timed(kLogin, [&] {
            if (!connection.connected())
                zx::test::connectDirect(connection, address);
            const zx::test::LoginAnswer answer = zx::test::programLogin(
                connection, QStringLiteral("CLERK"), zx::test::demoPassword());
            if (answer.code != 0 && result.firstError.isEmpty())
                result.firstError = answer.errorText;
            return answer.code == 0;
        });
        served &= timed(kCompany, [&] {
            QList<zx::Value> args{zx::Value(QList<zx::Value>{zx::Value(1)})};
            connection.callAppServer(QStringLiteral("AsignaEmpresa"), args);
            return true;
        });
        for (int round = 0; round < 2; ++round) {
            for (const Open& open : kOpens) {
                served &= timed(kOpen, [&] {
                    const zx::ProviderResult rows = connection.openProvider(
                        QString::fromLatin1(open.provider), QString::fromLatin1(open.statement),
                        paramsOf(open));
                    return !rows.rows.empty();
                });
            }
        }
        served &= timed(kExit, [&] {
            QList<zx::Value> args{zx::Value(QStringLiteral("WNmPlinz"))};
            connection.callAppServer(QStringLiteral("ActualizarSalidas"), args);
            return true;
        });
        everyCycleServed = everyCycleServed && served;
    }
    result.served = everyCycleServed;
    return result;
}

double peakMegabytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size())));
    return values[index];
}

// A fresh server process per run, so that its peak memory is the run's.
bool run(zx::test::DemoServer& server, int clients, int cycles, RunResult* out) {
    if (!server.start()) {
        std::fprintf(stderr, "load_bench: %s\n", server.error().toLocal8Bit().constData());
        return false;
    }
    const QString address = server.address();
    std::vector<ClientResult> results(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    std::atomic<int> finished{0};
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(200);
    const QElapsedTimer wall = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    for (int i = 0; i < clients; ++i) {
        // Start times spread over one cycle, as clerks who come and go do:
        // at any moment some log in, most open, some leave.
        const Clock::time_point own =
            start + std::chrono::microseconds(1000000LL * kRequestsPerCycle * i / clients);
        threads.emplace_back([&, i, own] {
            results[size_t(i)] = runClient(address, own, cycles);
            ++finished;
        });
    }
    // The server's output is read here, so that its log never fills the pipe.
    while (finished.load() < clients) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::thread& t : threads) {
        t.join();
    }
    out->clients = clients;
    out->seconds = double(wall.nsecsElapsed()) / 1e9 - 0.2;
    out->peakMb = peakMegabytes(server.pid());
    for (const ClientResult& r : results) {
        out->served += r.served ? 1 : 0;
        out->errors += r.errors;
        out->latenciesMs.insert(out->latenciesMs.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        for (int k = 0; k < kKinds; ++k) {
            out->byKind[k].insert(out->byKind[k].end(), r.byKind[k].begin(), r.byKind[k].end());
        }
        if (out->firstError.isEmpty() && !r.firstError.isEmpty())
            out->firstError = r.firstError;
    }
    server.stop();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) {
        counts.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (counts.empty())
        counts = {1, 50, 200};
    if (counts.front() != 1)
        counts.insert(counts.begin(), 1);

    bool missed = false;
    QStringList details;
    std::vector<Backend> engines = {Backend::SQLite};
    if (zx::test::testPostgres().isEmpty()) {
        std::printf("load_bench: PostgreSQL skipped: ZX_TEST_PG is not set\n");
    } else {
        engines.push_back(Backend::PostgreSQL);
    }
    // Other work on the machine shows in the figures; say how much there was.
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly)) {
        std::printf("load average at start: %s, %d processors\n",
                    loadAverage.readLine().split(' ').mid(0, 3).join(' ').constData(),
                    QThread::idealThreadCount());
    }
    std::printf("%d cycles a client (login, company, %d opens, exit), one request a second\n",
                cycles, int(2 * std::size(kOpens)));
    std::printf("%8s %-10s %6s %6s %8s %8s %8s %8s %8s %8s  p95 ratio\n", "clients", "engine",
                "served", "errors", "requests", "req/s", "p50 ms", "p95 ms", "max ms", "peak MB");
    for (Backend engine : engines) {
        zx::test::DemoPayrollOptions payroll;
        payroll.employees = 200;
        zx::test::DemoServer server(engine, payroll);
        double floorP95 = 0;
        for (int clients : counts) {
            RunResult r;
            if (!run(server, clients, cycles, &r)) {
                missed = true;
                break;
            }
            const double p95 = percentile(r.latenciesMs, 0.95);
            if (clients == 1)
                floorP95 = p95;
            const double ratio = floorP95 > 0 ? p95 / floorP95 : 0;
            const bool miss = r.served != clients || r.errors != 0 || ratio > kMaxRatio;
            missed = missed || miss;
            std::printf("%8d %-10s %6d %6d %8zu %8.1f %8.1f %8.1f %8.1f %8.1f  %6.2f%s\n", clients,
                        zx::test::backendName(engine).toLocal8Bit().constData(), r.served, r.errors,
                        r.latenciesMs.size(), double(r.latenciesMs.size()) / r.seconds,
                        percentile(r.latenciesMs, 0.50), p95,
                        r.latenciesMs.empty()
                            ? 0.0
                            : *std::max_element(r.latenciesMs.begin(), r.latenciesMs.end()),
                        r.peakMb, ratio, miss ? "  MISSED" : "");
            // Below the table, which stays whole for bench/run.sh.
            QString detail = QStringLiteral("%1 clients on %2, p95 by request:")
                                 .arg(clients)
                                 .arg(zx::test::backendName(engine));
            for (int k = 0; k < kKinds; ++k) {
                detail += QStringLiteral(" %1 %2 ms")
                              .arg(QLatin1String(kKindNames[k]))
                              .arg(percentile(r.byKind[k], 0.95), 0, 'f', 1);
            }
            details << detail;
            if (!r.firstError.isEmpty())
                details << QStringLiteral("%1 clients on %2, first error: %3")
                               .arg(clients)
                               .arg(zx::test::backendName(engine), r.firstError);
            std::fflush(stdout);
        }
    }
    std::printf("\n");
    for (const QString& line : details) {
        std::printf("%s\n", line.toLocal8Bit().constData());
    }
    if (missed) {
        std::printf(
            "load_bench: target missed (every client served, no errors, p95 ratio at "
            "most %.0f)\n",
            kMaxRatio);
    }
    return missed ? 1 : 0;
}
