#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zx::test {

// The two engines every server test runs on.
enum class Backend { SQLite, PostgreSQL };
QString backendName(Backend backend);
std::vector<Backend> allBackends();

// The test PostgreSQL started by scripts/test.sh (ZX_TEST_PG, libpq key=value
// pairs); empty when it is not running. ZX_REQUIRE_PG=1 makes its absence a
// failure instead of a skip.
QString testPostgres();
// The reading role's connection text (ZX_TEST_PG_READER), without dbname.
QString testPostgresReader();
bool postgresRequired();

QString serverProgram();
QString seedProgram();

struct DemoPayrollOptions {
    int employees = 50;
    QString month{};  // "yyyy-mm"; empty: the current month
};

// A demo payroll built by wnmplinz-seed: a temporary SQLite file, or a fresh
// database in the test PostgreSQL, dropped again when this goes away.
class DemoPayroll {
  public:
    DemoPayroll(Backend backend, DemoPayrollOptions options = {});
    ~DemoPayroll();
    DemoPayroll(const DemoPayroll&) = delete;
    DemoPayroll& operator=(const DemoPayroll&) = delete;

    // Seeds once; false with the reason in error().
    bool create();
    Backend backend() const { return backend_; }
    const QString& error() const { return error_; }
    // SQLite: the file; PostgreSQL: the connection texts of the database,
    // as its owner and as the reading role.
    const QString& sqliteFile() const { return sqliteFile_; }
    const QString& pgConnection() const { return pgConnection_; }
    const QString& pgReaderConnection() const { return pgReaderConnection_; }
    // The arguments that point wnmplinz-server at it: on PostgreSQL the
    // reading role and the owner for the server's own tables.
    QStringList serverArguments() const;

  private:
    Backend backend_;
    DemoPayrollOptions options_;
    QString directory_;
    QString sqliteFile_;
    QString pgConnection_;
    QString pgReaderConnection_;
    QString pgDatabase_;
    QString error_;
    bool created_ = false;
};

// The real wnmplinz-server on a free loopback port, over a demo payroll.
class DemoServer {
  public:
    explicit DemoServer(Backend backend, DemoPayrollOptions options = {});
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Seeds the payroll (first time only) and starts the server; false with
    // the reason (and the server's output) in error().
    bool start();
    // SIGTERM, then waits for the server to end.
    void stop();
    bool running() const;

    int port() const { return port_; }
    qint64 pid() const;       // 0 when not running
    QString address() const;  // "127.0.0.1:port", the connection's ComputerName
    const QString& error() const { return error_; }
    QString output() const { return output_; }
    DemoPayroll& payroll() { return payroll_; }

    // Further server arguments for the next start ("--keep-alive", "1").
    QStringList extraArguments;

    // One seeded, running server per backend for the whole test program,
    // stopped when the application ends. Never stop() it.
    static DemoServer& shared(Backend backend);

  private:
    DemoPayroll payroll_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString error_;
    QString output_;
};

}  // namespace zx::test
