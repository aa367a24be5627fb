// Prepares the pay slips of the demo payroll through the real server and
// sets the time against what it cannot beat, measured in the same run:
//   floor = the round trips made, each at the time of a raw loopback TCP
//           ping-pong of their average request and answer sizes (no HTTP,
//           no JSON), plus the statements the datasets opened run once
//           in-process (QtSql, the server's own statement and answer code)
//           on the same database file.
// Each company of the demo is selected and requested in turn, as a clerk
// would, over the two months the pre-payroll holds (about 20 lines a slip).
// Five rounds of the preparation, its ping-pong and its statements
// in-process, one after the other; the figures are the rounds' medians and
// the ratio the median of the rounds' ratios.
// The demo file gets planner statistics (ANALYZE) before the server starts,
// unless --as-seeded is given.
// Usage: preparation_bench [--as-seeded] [employees...] (default 1000 5000).
// Exit 1 when a
// run takes more than 1.5 times its floor, makes more than 3 round trips a
// slip, or the time per slip grows by more than a third from the smallest to
// the largest payroll.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/ping_pong.h"
#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "platform/data/params.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "server/payroll_connection.h"
#include "server/server_settings.h"
#include "server/statement_check.h"
#include "shell/entry_points.h"
#include "shell/progress_window.h"
#include "shell/session.h"
#include "tests/support/demo_server.h"

namespace {

QElapsedTimer openTimer;
constexpr int kRounds = 5;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Statement {
    QString provider;
    QString command;
    zx::ParamList params;
    double openUs = 0;   // through the server, as the module saw it
    double localUs = 0;  // in-process
};

struct RunResult {
    int employees = 0;
    int slips = 0;
    int lines = 0;
    int opens = 0;
    qint64 roundTrips = 0;
    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;
    // Medians of the rounds, and of their ratios.
    double requestMs = 0;
    double pingUs = 0;
    double inProcessMs = 0;
    double floorMs = 0;
    double ratio = 0;
};

QVariant toVariant(const zx::Value& value) {
    switch (value.type()) {
        case zx::ValueType::Empty:
        case zx::ValueType::Null:
            return QVariant();
        case zx::ValueType::Boolean:
            return value.toBool();
        case zx::ValueType::Int16:
        case zx::ValueType::Int32:
            return value.toInt();
        case zx::ValueType::Int64:
            return value.toInt64();
        case zx::ValueType::Double:
            return value.toDouble();
        case zx::ValueType::DateTime:
            return value.toDateTime().toQDateTime();
        case zx::ValueType::Text:
            return value.toText();
        default:
            return QVariant();
    }
}

void loadModule(const QString& address) {
    gStProtocolo = QStringLiteral("DCOM");
    gStDatoLogin0.clear();
    gStServidorApp = address;
    gStArgUsuario = QStringLiteral("CLERK");
    gStArgLogin2 = QStringLiteral("demo");
    gStPermisos = QStringLiteral("1C");
    gStCondicion.clear();
    gStCliVersion = QStringLiteral("1.0");
    gStCliDate.clear();
    gStServerGUID = QStringLiteral("{D1C703B7-6F8F-401E-81A5-8A01B16B21B8}");
    gStServerName = QStringLiteral("WNmPlinz.WNmPlinzDmr");
    CrearFormas();
    FrmNmPlinz->Show();
}

// The recorded statements once more, in this process, as the server runs
// them: prepared, bound by name, every row read and written as its answer.
double inProcess(const QString& sqliteFile, std::vector<Statement>& statements) {
    zx::server::ServerSettings settings;
    settings.sqliteFile = sqliteFile;
    zx::server::PayrollConnection db(settings);
    QString error;
    if (!db.check(&error)) {
        std::fprintf(stderr, "in-process database: %s\n", qPrintable(error));
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    for (Statement& s : statements) {
        QElapsedTimer one;
        one.start();
        zx::server::PreparedStatement prepared;
        if (!zx::server::prepareReadStatement(s.command, &prepared, &error)) {
            std::fprintf(stderr, "statement refused: %s\n", qPrintable(error));
            continue;
        }
        QList<QVariant> values;
        for (const QString& name : prepared.parameterNames) {
            const zx::Param* param = s.params.findParam(name);
            values << (param ? toVariant(param->value()) : QVariant());
        }
        QByteArray body;
        if (!db.runRead(prepared, values, &body, &error)) {
            std::fprintf(stderr, "statement failed: %s\n", qPrintable(error));
        }
        s.localUs = double(one.nsecsElapsed()) / 1000.0;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Calls back when the progress window of a preparation is freed.
class ProgressWatch : public QObject {
  public:
    explicit ProgressWatch(std::function<void()> done) : done_(std::move(done)) {
        qApp->installEventFilter(this);
    }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TFrmProgress*>(watched)) {
            connect(watched, &QObject::destroyed, this, [this] { done_(); });
        }
        return false;
    }

  private:
    std::function<void()> done_;
};

// Planner statistics, as a payroll database in use has them: without them
// SQLite answers the per-line sums through the date index, which reads every
// employee's rows of the period for each line.
void analyze(const QString& sqliteFile) {
    const QString name = QStringLiteral("bench-analyze");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(sqliteFile);
        if (db.open()) {
            QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        }
    }
    QSqlDatabase::removeDatabase(name);
}

RunResult run(int employees, bool withStatistics) {
    RunResult result;
    result.employees = employees;
    zx::test::DemoServer server(zx::test::Backend::SQLite,
                                zx::test::DemoPayrollOptions{employees, QStringLiteral("2024-03")});
    if (!server.payroll().create()) {
        std::fprintf(stderr, "demo payroll: %s\n", qPrintable(server.payroll().error()));
        return result;
    }
    if (withStatistics) {
        analyze(server.payroll().sqliteFile());
    }
    if (!server.start()) {
        std::fprintf(stderr, "demo server: %s\n", qPrintable(server.error()));
        return result;
    }
    loadModule(server.address());
    TDtmNmPlinz& m = *DtmNmPlinz;

    std::vector<Statement> recorded;
    bool recording = false;
    for (zx::SClientDataSet* dataset : m.findChildren<zx::SClientDataSet*>()) {
        auto previous = dataset->beforeOpen;
        dataset->beforeOpen = [&recorded, &recording, dataset, previous](zx::Dataset& d) {
            if (previous) {
                previous(d);
            }
            if (recording) {
                recorded.push_back(
                    {dataset->providerName(), dataset->commandText(), dataset->params()});
                openTimer.start();
            }
        };
        auto previousAfter = dataset->afterOpen;
        dataset->afterOpen = [&recorded, &recording, previousAfter](zx::Dataset& d) {
            if (recording) {
                recorded.back().openUs = double(openTimer.nsecsElapsed()) / 1000.0;
            }
            if (previousAfter) {
                previousAfter(d);
            }
        };
    }

    gDtFechaIni = zx::DateTime::fromQDate(QDate(2024, 2, 1));
    gDtFechaFin = zx::DateTime::fromQDate(QDate(2024, 3, 31));
    // Rounds of the preparation, its ping-pong and its statements in-process
    // in turn, so that a slow moment of the machine falls on both sides of a
    // ratio; the statements are recorded in the first round.
    std::vector<double> requests, pings, inProcesses, floors, ratios;
    zx::bench::PingPong pingPong;
    for (int round = 0; round < kRounds; ++round) {
        double requestMs = 0;
        qint64 roundTrips = 0;
        qint64 bytesSent = 0;
        qint64 bytesReceived = 0;
        for (int company = 0; company < FrmNmPlinz->cmbEmpresa->count(); ++company) {
            FrmNmPlinz->cmbEmpresa->choose(company);
            const qint64 code = zx::application().tag();
            zx::SClientDataSet& preno = *m.QryNmPreno;
            preno.close();
            preno.setCommandText(
                QStringLiteral(
                    "select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA"
                    "\r\n AND NM_PRENO.COD_EMPR = %1")
                    .arg(code));
            preno.paramByName(QStringLiteral("FEC_INIC")).setAsDateTime(gDtFechaIni);
            preno.paramByName(QStringLiteral("FEC_FINA")).setAsDateTime(gDtFechaFin);
            preno.open();

            // From the request to the end of the preparation, when its
            // progress window goes; showing the report is not timed.
            recording = round == 0;
            const zx::SDCOMConnection::Traffic before = FrmNmPlinz->DCOMCnction->traffic();
            QElapsedTimer timer;
            qint64 prepared = -1;
            ProgressWatch watch([&] { prepared = timer.nsecsElapsed(); });
            timer.start();
            zx::application().guard([] { FrmNmPlinz->BitBtnReporte(FrmNmPlinz->BitBtnPrelimin); });
            requestMs += double(prepared < 0 ? timer.nsecsElapsed() : prepared) / 1e6;
            recording = false;
            const zx::SDCOMConnection::Traffic after = FrmNmPlinz->DCOMCnction->traffic();
            roundTrips += after.requests - before.requests;
            bytesSent += after.bytesSent - before.bytesSent;
            bytesReceived += after.bytesReceived - before.bytesReceived;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window != FrmNmPlinz) {
                    window->close();
                }
            }
            if (round == 0) {
                result.slips += m.CdsReporte->recordCount();
                m.CdsReporteD->forEachRecord([&result](const zx::Record&) { ++result.lines; });
            }
        }
        if (round == 0) {
            result.opens = int(recorded.size());
            result.roundTrips = roundTrips;
            result.bytesSent = bytesSent;
            result.bytesReceived = bytesReceived;
        }
        // Request line and headers, status line and headers, as the server
        // benchmark counts them.
        const qint64 trips = std::max<qint64>(roundTrips, 1);
        const double pingUs = pingPong.exchangeUs(size_t(bytesSent / trips) + 160,
                                                  size_t(bytesReceived / trips) + 130, 500);
        const double inProcessMs = inProcess(server.payroll().sqliteFile(), recorded);
        const double floorMs = double(roundTrips) * pingUs / 1000.0 + inProcessMs;
        requests.push_back(requestMs);
        pings.push_back(pingUs);
        inProcesses.push_back(inProcessMs);
        floors.push_back(floorMs);
        ratios.push_back(requestMs / floorMs);
    }
    LiberarModulo();
    result.requestMs = median(requests);
    result.pingUs = median(pings);
    result.inProcessMs = median(inProcesses);
    result.floorMs = median(floors);
    result.ratio = median(ratios);
    if (qEnvironmentVariableIsSet("ZX_BENCH_DETAIL")) {
        QMap<QString, std::array<double, 3>> byProvider;
        for (const Statement& s : recorded) {
            auto& t = byProvider[s.provider];
            t[0] += 1;
            t[1] += s.openUs;
            t[2] += s.localUs;
        }
        for (auto it = byProvider.begin(); it != byProvider.end(); ++it) {
            std::printf("  %-20s %7.0f opens %10.1f ms open %10.1f ms in-process\n",
                        qPrintable(it.key()), it.value()[0], it.value()[1] / 1000,
                        it.value()[2] / 1000);
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    zx::setDialogs(std::make_unique<zx::ScriptedDialogs>());
    std::vector<int> sizes;
    bool withStatistics = true;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--as-seeded")) {
            withStatistics = false;
        } else {
            sizes.push_back(arg.toInt());
        }
    }
    if (sizes.empty()) {
        sizes = {1000, 5000};
    }

    std::vector<RunResult> results;
    for (int employees : sizes) {
        results.push_back(run(employees, withStatistics));
    }

    std::printf("%9s %6s %7s %10s %8s %8s %8s %8s %9s %9s %9s %6s\n", "employees", "slips", "lines",
                "time ms", "ms/slip", "opens", "rt", "rt/slip", "ping us", "in-proc", "floor ms",
                "ratio");
    bool ok = true;
    for (const RunResult& r : results) {
        if (r.slips == 0) {
            ok = false;
            continue;
        }
        const double ratio = r.ratio;
        const double perSlip = double(r.roundTrips) / r.slips;
        std::printf("%9d %6d %7d %10.1f %8.3f %8d %8lld %8.2f %9.1f %9.1f %9.1f %6.2f\n",
                    r.employees, r.slips, r.lines, r.requestMs, r.requestMs / r.slips, r.opens,
                    static_cast<long long>(r.roundTrips), perSlip, r.pingUs, r.inProcessMs,
                    r.floorMs, ratio);
        ok = ok && ratio <= 1.5 && perSlip <= 3.0;
    }
    if (results.size() >= 2 && results.front().slips > 0 && results.back().slips > 0) {
        const double growth = (results.back().requestMs / results.back().slips) /
                              (results.front().requestMs / results.front().slips);
        std::printf("time per slip, largest over smallest payroll: %.2f\n", growth);
        ok = ok && growth <= 1.33;
    }
    return ok ? 0 : 1;
}
