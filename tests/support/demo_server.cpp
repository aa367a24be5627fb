/*
 * Fills a throw-away payroll database with the seed program and runs the server program on it as a
 * child process, so tests can talk to it over the loopback. DemoServer::start has its DemoPayroll
 * create the data, launches the server and reads its output until the chosen port appears, which
 * address() then reports. The payroll object removes its database or folder when destroyed, after
 * the server's destructor has stopped the process. Shared servers, one for each backend, are kept
 * in a map that is emptied when the QCoreApplication goes away.
 */
#include "tests/support/demo_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <map>

namespace zx::test {

namespace {

#ifndef ZX_WNMPLINZ_SERVER_PATH
// Used when the build supplies no path: QProcess then looks the bare name up in the PATH.
#define ZX_WNMPLINZ_SERVER_PATH "wnmplinz-server"
#endif
#ifndef ZX_WNMPLINZ_SEED_PATH
#define ZX_WNMPLINZ_SEED_PATH "wnmplinz-seed"
#endif

// Runs SQL on the test PostgreSQL's maintenance database.
bool adminExec(const QString& statement, QString* error) {
    // Qt keeps connections in a process-wide table by name, so a unique name stops this one from
    // replacing another.
    const QString name = QStringLiteral("zx-test-admin-%1").arg(QUuid::createUuid().toString());
    bool ok = false;
    {
        // The connection and the query live in this inner block so that both are gone before
        // removeDatabase, which must not be called while either is in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const QString conninfo = testPostgres();
        // The text is taken as plain key=value pairs separated by blanks, so a value must not
        // contain a blank itself.
        for (const QString& pair : conninfo.split(' ', Qt::SkipEmptyParts)) {
            const QString key = pair.section('=', 0, 0);
            // Takes everything after the first equals sign, so "password=a=b" gives "a=b".
            const QString value = pair.section('=', 1);
            if (key == "host")
                db.setHostName(value);
            if (key == "port")
                db.setPort(value.toInt());
            if (key == "user")
                db.setUserName(value);
            if (key == "password")
                db.setPassword(value);
            if (key == "dbname")
                db.setDatabaseName(value);
        }
        // A database cannot be created or dropped without a connection to some other one, so
        // "postgres" serves when none is named.
        if (db.databaseName().isEmpty())
            db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            *error =
                QStringLiteral("test PostgreSQL (%1): %2").arg(conninfo, db.lastError().text());
        } else {
            QSqlQuery q(db);
            ok = q.exec(statement);
            if (!ok)
                *error = statement + ": " + q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

std::map<Backend, std::unique_ptr<DemoServer>>& sharedServers() {
    static std::map<Backend, std::unique_ptr<DemoServer>> servers;
    return servers;
}

void stopSharedServers() {
    sharedServers().clear();
}

}  // namespace

QString backendName(Backend backend) {
    return backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

std::vector<Backend> allBackends() {
    return {Backend::SQLite, Backend::PostgreSQL};
}

QString testPostgres() {
    return qEnvironmentVariable("ZX_TEST_PG").trimmed();
}

QString testPostgresReader() {
    return qEnvironmentVariable("ZX_TEST_PG_READER").trimmed();
}

bool postgresRequired() {
    return qEnvironmentVariable("ZX_REQUIRE_PG") == QLatin1String("1");
}

QString serverProgram() {
    return QString::fromUtf8(ZX_WNMPLINZ_SERVER_PATH);
}

QString seedProgram() {
    return QString::fromUtf8(ZX_WNMPLINZ_SEED_PATH);
}

DemoPayroll::DemoPayroll(Backend backend, DemoPayrollOptions options)
    : backend_(backend), options_(std::move(options)) {}

DemoPayroll::~DemoPayroll() {
    // The name is stored only after CREATE DATABASE succeeded, so nothing is dropped that this
    // object did not make. FORCE ends sessions still open on the database, which would otherwise
    // make the drop fail; a destructor has nobody to report an error to.
    if (!pgDatabase_.isEmpty()) {
        QString ignored;
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_),
                  &ignored);
    }
    if (!directory_.isEmpty())
        QDir(directory_).removeRecursively();
}

QStringList DemoPayroll::serverArguments() const {
    if (backend_ == Backend::SQLite)
        return {QStringLiteral("--db"), sqliteFile_};
    return {QStringLiteral("--pg"), pgReaderConnection_, QStringLiteral("--pg-own"), pgConnection_};
}

bool DemoPayroll::create() {
    // Set only once seeding has succeeded, so later calls return without making a second database.
    if (created_)
        return true;
    QStringList seedArgs;
    if (backend_ == Backend::SQLite) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/wnmplinz-test-XXXXXX"));
        // The QTemporaryDir is local and would delete the folder on return. From here on the
        // destructor removes it, through directory_.
        dir.setAutoRemove(false);
        if (!dir.isValid()) {
            error_ = QStringLiteral("no temporary folder: %1").arg(dir.errorString());
            return false;
        }
        directory_ = dir.path();
        sqliteFile_ = directory_ + QStringLiteral("/payroll.db");
        seedArgs << QStringLiteral("--sqlite") << sqliteFile_;
    } else {
        if (testPostgres().isEmpty() || testPostgresReader().isEmpty()) {
            error_ = QStringLiteral(
                "ZX_TEST_PG or ZX_TEST_PG_READER is not set: the test PostgreSQL is not running");
            return false;
        }
        QString reader;
        // Picks out the role name for the seed program's --reader argument; mid(5) cuts off
        // "user=".
        for (const QString& pair : testPostgresReader().split(' ', Qt::SkipEmptyParts)) {
            if (pair.startsWith(QLatin1String("user=")))
                reader = pair.mid(5);
        }
        // The process id and twelve hex digits keep runs that share a PostgreSQL apart. Id128 has
        // no braces or dashes, so the name can go into the SQL without quotes.
        const QString name = QStringLiteral("zx_test_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        if (!adminExec(QStringLiteral("CREATE DATABASE %1").arg(name), &error_))
            return false;
        pgDatabase_ = name;
        pgConnection_ = testPostgres() + QStringLiteral(" dbname=") + name;
        pgReaderConnection_ = testPostgresReader() + QStringLiteral(" dbname=") + name;
        seedArgs << QStringLiteral("--postgres") << pgConnection_ << QStringLiteral("--reader")
                 << reader;
    }
    seedArgs << QStringLiteral("--employees") << QString::number(options_.employees);
    if (!options_.month.isEmpty())
        seedArgs << QStringLiteral("--month") << options_.month;
    QProcess seed;
    seed.setProcessChannelMode(QProcess::MergedChannels);
    seed.start(seedProgram(), seedArgs);
    // Allows five minutes. The exit status is tested before the code, because after a crash the
    // exit code means nothing.
    if (!seed.waitForFinished(300000) || seed.exitStatus() != QProcess::NormalExit ||
        seed.exitCode() != 0) {
        error_ = QStringLiteral("%1 failed: %2")
                     .arg(seedProgram(), QString::fromLocal8Bit(seed.readAll()));
        return false;
    }
    created_ = true;
    return true;
}

DemoServer::DemoServer(Backend backend, DemoPayrollOptions options)
    : payroll_(backend, std::move(options)) {}

DemoServer::~DemoServer() {
    stop();
}

bool DemoServer::running() const {
    return process_ && process_->state() == QProcess::Running;
}

qint64 DemoServer::pid() const {
    return running() ? process_->processId() : 0;
}

QString DemoServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

bool DemoServer::start() {
    if (running())
        return true;
    if (!payroll_.create()) {
        error_ = payroll_.error();
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = payroll_.serverArguments();
    // Port 0 lets the system pick a free port, so servers running side by side do not collide; the
    // real number has to be read from the output.
    args << QStringLiteral("--host") << QStringLiteral("127.0.0.1") << QStringLiteral("--port")
         << QStringLiteral("0") << extraArguments;
    process_->start(serverProgram(), args);
    if (!process_->waitForStarted(10000)) {
        error_ =
            QStringLiteral("%1 did not start: %2").arg(serverProgram(), process_->errorString());
        process_.reset();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("escuchando en http://[^:]+:(\\d+)"));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        // Lines already buffered are checked first, because waitForReadyRead waits for new data.
        // The short wait of 200 ms lets the loop notice a dead process or the 30-second limit.
        if (process_->canReadLine() || process_->waitForReadyRead(200)) {
            // Only complete lines are read, so a port number that arrives in two pieces is never
            // cut short.
            while (process_->canReadLine()) {
                const QString line = QString::fromLocal8Bit(process_->readLine());
                output_ += line;
                const auto match = listening.match(line);
                if (match.hasMatch()) {
                    port_ = match.captured(1).toInt();
                    return true;
                }
            }
        }
        if (process_->state() != QProcess::Running)
            break;
    }
    // Collects what a server that exited early still had to say, such as an unfinished last line,
    // before the message is built and stop() discards the process.
    output_ += QString::fromLocal8Bit(process_->readAll());
    error_ = QStringLiteral("%1 did not listen: %2").arg(serverProgram(), output_);
    stop();
    return false;
}

void DemoServer::stop() {
    if (!process_)
        return;
    // Asks the server to end and gives it ten seconds before killing it. The wait after the kill
    // lets the child finish before its QProcess is destroyed.
    if (process_->state() == QProcess::Running) {
        process_->terminate();  // SIGTERM
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    output_ += QString::fromLocal8Bit(process_->readAll());
    process_.reset();
}

DemoServer& DemoServer::shared(Backend backend) {
    auto& servers = sharedServers();
    auto it = servers.find(backend);
    if (it == servers.end()) {
        // Registered as the first server goes in. The routine runs while the QCoreApplication is
        // being destroyed, earlier than the static map's own destructor.
        if (servers.empty())
            qAddPostRoutine(stopSharedServers);
        it = servers.emplace(backend, std::make_unique<DemoServer>(backend)).first;
    }
    // Returns at once if the server is running and starts it again if a test stopped it. The
    // result is not passed on, so a caller has to ask running().
    it->second->start();
    return *it->second;
}

}  // namespace zx::test
