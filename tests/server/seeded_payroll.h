/*
 * Gives a parameterised test an open connection to a seeded payroll. SeededPayrollTest::SetUp()
 * passes the engine's name to the SeededDatabases singleton, which creates, seeds and opens the
 * database on the first request and returns the same connection name on later ones; db() then
 * fetches the handle by that name. The tests of a process share these databases, so one that
 * writes changes what later tests read. A global test environment calls release() once the tests
 * have run.
 */
#pragma once

// A demo payroll seeded once per engine and test process, for the server's
// schema tests: SQLite in a temporary file and, when ZX_TEST_PG names a
// server, PostgreSQL in a database of its own.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <map>
#include <vector>

#include "server/database_open.h"
#include "server/demo_seed.h"

namespace zx::server::seeded {

// A fixed month rather than the current one, so that expected dates do not depend on the day of
// the run. kLastDay has to stay the last day of this month.
inline const QDate kMonth(2026, 3, 1);
inline const QDate kLastDay(2026, 3, 31);
inline const QString kContract = QString::fromLatin1(demo::kKnownContract);

inline QDateTime at(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

inline SeedOptions demoOptions() {
    SeedOptions options;
    options.employees = 40;
    options.month = kMonth;
    return options;
}

// An unset variable or a text that is not a whole number reads as 0, so ZX_REQUIRE_PG=1 requires
// PostgreSQL but ZX_REQUIRE_PG=yes does not.
inline bool pgRequired() {
    return qEnvironmentVariableIntValue("ZX_REQUIRE_PG") != 0;
}

// As the module sends a statement: each line followed by a carriage return
// and a line feed.
inline QString commandText(const std::vector<const char*>& lines) {
    QString text;
    for (const char* line : lines) {
        // The last line gets its ending too: the lines a and b become a, CR, LF, b, CR, LF.
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    }
    return text;
}

class SeededDatabases {
  public:
    static SeededDatabases& instance() {
        static SeededDatabases databases;
        return databases;
    }

    // The connection name, or empty with the reason in error.
    QString connection(const QString& engine, QString* error) {
        // Successes alone are remembered; after a failure the next test that asks makes a new
        // attempt.
        auto found = names_.find(engine);
        if (found != names_.end()) {
            return found->second;
        }
        const QString name = QStringLiteral("schema-seed-") + engine;
        QString problem;
        bool ok = false;
        if (engine == QLatin1String("SQLite")) {
            const QString path = dir_.filePath(QStringLiteral("payroll.db"));
            const SeedResult seeded = seedSqliteFile(path, demoOptions());
            problem = seeded.message;
            // The connection is opened only if the seeding worked, so problem keeps the seeding's
            // message when that is the step that failed.
            ok = seeded && openSqlite(path, name, true, &problem);
        } else {
            // Any engine name other than SQLite ends up here.
            ok = createPgDatabase(&problem);
            if (ok) {
                const SeedResult seeded = seedPostgres(pgConninfo_, demoOptions());
                problem = seeded.message;
                ok = seeded && openPostgres(pgConninfo_, name, &problem);
                // As the server's own connection sees it: its tables too.
                if (ok) {
                    QSqlQuery(QSqlDatabase::database(name))
                        .exec(QStringLiteral("set search_path to public, zx"));
                }
            }
        }
        if (!ok) {
            *error = problem;
            return {};
        }
        // Entered last, so release() finds just the connections that were opened in full.
        names_[engine] = name;
        return name;
    }

    // After the environment's tear-down the lists are empty and this call does nothing.
    ~SeededDatabases() { release(); }

    // Closes the connections and drops the PostgreSQL database; run by the
    // test environment's tear-down, while the drivers are still there.
    void release() {
        // These connections must close first, because PostgreSQL refuses to drop a database that
        // still has sessions.
        for (const auto& entry : names_) {
            QSqlDatabase::database(entry.second, false).close();
            QSqlDatabase::removeDatabase(entry.second);
        }
        if (!pgDatabase_.isEmpty()) {
            QString error;
            // Connects with the base text, since a session cannot drop the database it is
            // connected to.
            if (openPostgres(qEnvironmentVariable("ZX_TEST_PG"), QStringLiteral("schema-drop"),
                             &error)) {
                {
                    QSqlQuery(QSqlDatabase::database(QStringLiteral("schema-drop")))
                        .exec(QStringLiteral("drop database %1").arg(pgDatabase_));
                }
                QSqlDatabase::database(QStringLiteral("schema-drop"), false).close();
                QSqlDatabase::removeDatabase(QStringLiteral("schema-drop"));
            }
        }
        names_.clear();
        pgDatabase_.clear();
    }

  private:
    // A database of its own, so other suites on the same server are untouched.
    bool createPgDatabase(QString* error) {
        const QString base = qEnvironmentVariable("ZX_TEST_PG");
        // Process number and eight hex digits keep parallel runs apart, e.g.
        // zx_schema_seed_4242_1a2b3c4d. Lower-case letters, digits and underscores let the name
        // stand unquoted in CREATE and DROP DATABASE.
        pgDatabase_ = QStringLiteral("zx_schema_seed_%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        if (!openPostgres(base, QStringLiteral("schema-create"), error)) {
            // Cleared because nothing was created, so release() must not try to drop it.
            pgDatabase_.clear();
            return false;
        }
        bool ok = false;
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("schema-create")));
            ok = q.exec(QStringLiteral("create database %1").arg(pgDatabase_));
            if (!ok) {
                *error = q.lastError().text();
            }
        }
        QSqlDatabase::database(QStringLiteral("schema-create"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("schema-create"));
        if (!ok) {
            pgDatabase_.clear();
            return false;
        }
        // The base text has to be in libpq's key=value form, as another pair is appended to it.
        pgConninfo_ = base + QStringLiteral(" dbname=") + pgDatabase_;
        return true;
    }

    QTemporaryDir dir_;
    QString pgDatabase_;
    QString pgConninfo_;
    std::map<QString, QString> names_;
};

class SeededDatabasesCleanup : public ::testing::Environment {
  public:
    void TearDown() override { SeededDatabases::instance().release(); }
};

// GoogleTest takes ownership of the environment. As an inline variable it is registered once per
// program, however many sources include this header.
inline ::testing::Environment* const kSeededDatabasesCleanup =
    ::testing::AddGlobalTestEnvironment(new SeededDatabasesCleanup);

class SeededPayrollTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const QString engine = QString::fromLatin1(GetParam());
        // Checked before a connection is asked for, so a machine without PostgreSQL skips these
        // tests instead of failing them.
        if (engine == QLatin1String("PostgreSQL") && qEnvironmentVariableIsEmpty("ZX_TEST_PG")) {
            if (pgRequired()) {
                FAIL() << "ZX_REQUIRE_PG is set but ZX_TEST_PG is empty";
            }
            GTEST_SKIP() << "ZX_TEST_PG not set: no PostgreSQL to test against";
        }
        QString error;
        name_ = SeededDatabases::instance().connection(engine, &error);
        // A fatal failure in SetUp() keeps the test body from running, so db() is not called there
        // with an empty name.
        ASSERT_FALSE(name_.isEmpty()) << error.toStdString();
    }

    QSqlDatabase db() const { return QSqlDatabase::database(name_); }

    QString name_;
};

}  // namespace zx::server::seeded
