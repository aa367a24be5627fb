// The payroll schema and the demo seeding: the fixed facts the other suites
// rely on, on SQLite and PostgreSQL, and the seeding's own rules on files.

#include <gtest/gtest.h>
#include <sodium.h>

#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include "server/database_open.h"
#include "server/demo_seed.h"
#include "server/payroll_schema.h"
#include "tests/server/seeded_payroll.h"

namespace zx::server {
namespace {

using namespace zx::server::seeded;

// Adds nothing to its base; a class of its own gives these tests their own suite name and their
// own list of engines.
class SchemaSeedTest : public SeededPayrollTest {};

TEST_P(SchemaSeedTest, KnownEmployeeNetAmountFromEitherSource) {
    for (const char* table : {"NM_PRENO", "NM_ACUMU"}) {
        SCOPED_TRACE(table);
        QSqlQuery q(db());
        // A table name cannot be a bound parameter, so it is put into the text, while the values
        // are bound.
        ASSERT_TRUE(q.prepare(QStringLiteral("select c.tip_conc, p.val_acum from %1 p, nm_conce c "
                                             "where p.cod_empr = c.cod_empr and p.cod_conc = "
                                             "c.cod_conc and p.cod_empr = :e and p.cod_empl = :k "
                                             "and p.nro_cont = :n and p.fec_acum between :a and :b")
                                  .arg(QString::fromLatin1(table))));
        q.bindValue(":e", 1);
        q.bindValue(":k", demo::kKnownEmployee);
        q.bindValue(":n", kContract);
        // BETWEEN includes both ends, but the upper one is midnight at the start of 31 March: a
        // row stamped later on that day would fall outside.
        q.bindValue(":a", at(kMonth));
        q.bindValue(":b", at(kLastDay));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        double earnings = 0;
        double deductions = 0;
        int rows = 0;
        while (q.next()) {
            ++rows;
            (q.value(0).toString() == QLatin1String("I") ? earnings : deductions) +=
                q.value(1).toDouble();
        }
        EXPECT_EQ(rows, 9);
        // Doubles are compared exactly, which holds as long as the amounts add up without
        // rounding, as whole numbers below 2^53 do.
        EXPECT_EQ(earnings, demo::kKnownEarnings);
        EXPECT_EQ(deductions, demo::kKnownDeductions);
        EXPECT_EQ(earnings - deductions, demo::kKnownNet);
    }
}

TEST_P(SchemaSeedTest, PreviousMonthsAndTheEmployeesTwoContracts) {
    struct Case {
        const char* table;
        QDate month;
        bool present;
    };
    // The cases test both sides of the oldest month in each table. With March 2026 as the seeded
    // month, NM_PRENO has rows in February but none in January, and NM_ACUMU has them in December
    // 2025 but not in November. The last case looks past the seeded month, where April must be
    // empty.
    const Case cases[] = {
        {"NM_PRENO", kMonth.addMonths(-1), true}, {"NM_PRENO", kMonth.addMonths(-2), false},
        {"NM_ACUMU", kMonth.addMonths(-3), true}, {"NM_ACUMU", kMonth.addMonths(-4), false},
        {"NM_PRENO", kMonth.addMonths(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.month.toString("yyyy-MM").toStdString());
        QSqlQuery q(db());
        ASSERT_TRUE(q.prepare(QStringLiteral("select count(*) from %1 where cod_empl = :k and "
                                             "fec_acum between :a and :b")
                                  .arg(QString::fromLatin1(c.table))));
        q.bindValue(":k", demo::kKnownEmployee);
        q.bindValue(":a", at(c.month));
        // Last day of the case's month: 2026-02-01 plus one month less one day is 2026-02-28.
        q.bindValue(":b", at(c.month.addMonths(1).addDays(-1)));
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        // What counts is whether the month has rows, not how many.
        EXPECT_EQ(q.value(0).toInt() > 0, c.present);
    }
    QSqlQuery q(db());
    // A contract can have many rows in the month, so distinct contract numbers are counted, not
    // rows.
    ASSERT_TRUE(
        q.prepare("select count(distinct nro_cont) from nm_preno where cod_empr = 1 and "
                  "cod_empl = :k and fec_acum between :a and :b"));
    q.bindValue(":k", demo::kTwoContractEmployee);
    q.bindValue(":a", at(kMonth));
    q.bindValue(":b", at(kLastDay));
    ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
    EXPECT_EQ(q.value(0).toInt(), 2);
}

TEST_P(SchemaSeedTest, UsersHaveSaltedHashesOfTheDemoPassword) {
    // sodium_init() returns 0 the first time, 1 when the library is already initialised and -1 on
    // failure, so 1 has to pass as well.
    ASSERT_GE(sodium_init(), 0);
    QSqlQuery q(db());
    ASSERT_TRUE(
        q.exec("select cod_usua, cla_usua, tip_usua, blo_usua, men_bloq from zx_usuar "
               "order by cod_usua"));
    QSet<QString> hashes;
    int users = 0;
    while (q.next()) {
        ++users;
        const QByteArray hash = q.value(1).toString().toLatin1();
        SCOPED_TRACE(q.value(0).toString().toStdString());
        // Zero means that the password matches. The hash text holds its own salt and cost
        // settings, so nothing else is needed to verify it; the length is that of the password
        // without its final zero byte.
        EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), "demo", 4), 0);
        // One letter more must fail, which shows that the check above does not pass for just any
        // password.
        EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), "demos", 5), 0);
        hashes.insert(q.value(1).toString());
        // The mark and its message go together: S and a message for BLOCKED, no S and a null
        // message for the other users.
        const bool blocked = q.value(0).toString() == QLatin1String("BLOCKED");
        EXPECT_EQ(q.value(3).toString() == QLatin1String("S"), blocked);
        EXPECT_EQ(q.value(4).isNull(), !blocked);
    }
    EXPECT_EQ(users, 7);
    EXPECT_EQ(hashes.size(), users) << "every hash has its own salt";

    struct Right {
        const char* user;
        int companies;
        const char* access;  // nullptr: no row
    };
    // Companies and the right to the program are independent: NOCOMP has the right but no company,
    // NORIGHT has a company but an N. DIRECT has no row for the right, which is kept apart from an
    // N.
    const Right rights[] = {{"ADMIN", 2, "S"},
                            {"CLERK", 2, "S"},
                            {"NORIGHT", 1, "N"},
                            {"NOCOMP", 0, "S"},
                            {"DIRECT", 1, nullptr}};
    for (const Right& r : rights) {
        SCOPED_TRACE(r.user);
        QSqlQuery c(db());
        ASSERT_TRUE(c.prepare("select count(*) from zx_usemp where cod_usua = :u"));
        c.bindValue(":u", r.user);
        ASSERT_TRUE(c.exec() && c.next());
        EXPECT_EQ(c.value(0).toInt(), r.companies);
        // Preparing the query again drops its earlier result, so the user is bound a second time.
        ASSERT_TRUE(
            c.prepare("select acc_prog from zx_derec where cod_usua = :u and cod_prog = :p"));
        c.bindValue(":u", r.user);
        c.bindValue(":p", demo::kModule);
        ASSERT_TRUE(c.exec());
        if (r.access) {
            ASSERT_TRUE(c.next());
            EXPECT_EQ(c.value(0).toString(), r.access);
        } else {
            EXPECT_FALSE(c.next());
        }
    }
}

TEST_P(SchemaSeedTest, CatalogueTypesMatchWhatTheEngineStores) {
    // Every table of the catalogue exists with its columns.
    for (const TableDef& t : payrollTables()) {
        SCOPED_TRACE(t.name);
        QSqlQuery q(db());
        // The false condition returns no rows, yet the result still describes its columns, so they
        // can be counted whatever the table holds. A missing table fails here.
        ASSERT_TRUE(q.exec(QStringLiteral("select * from %1 where 1 = 0").arg(t.name)))
            << q.lastError().text().toStdString();
        EXPECT_EQ(q.record().count(), int(t.columns.size()));
    }
    // Table and column names come in both cases here, and the lookups have to find them either
    // way.
    EXPECT_EQ(findTable(u"nm_acumu")->columns.size(), 60u);
    EXPECT_EQ(columnType(u"NM_PRENO", u"cod_carg")->kind, ColumnKind::Fixed);
    EXPECT_EQ(columnType(u"gn_nivel", u"COD_NIVE")->kind, ColumnKind::SmallInt);
    // An unknown column gives a null pointer, not a default type.
    EXPECT_EQ(columnType(u"nm_preno", u"no_such_column"), nullptr);
}

// The same strings choose the engine in SetUp() and end the names of the tests.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaSeedTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

// Seeding itself: refusal, force, bad options and determinism, on files.
class SeedCommandTest : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // GoogleTest makes a new fixture for each test, so the directory is new too and goes away with
    // its files when the test ends.
    QTemporaryDir dir_;
};

QString digest(const QString& file) {
    QString error;
    // Qt connection names are shared by the whole process, and adding one already in use replaces
    // the earlier connection. A UUID keeps the digests apart.
    const QString name = QStringLiteral("digest-") + QUuid::createUuid().toString();
    if (!openSqlite(file, name, true, &error)) {
        return error;
    }
    // Sums a database up as five aggregates over nm_acumu followed by the ape_empl values. Rows
    // are not compared one by one, so a difference that leaves these figures alike goes unseen.
    QString text;
    {
        // The query and the database handle it holds must be gone before removeDatabase() runs, or
        // Qt warns that the connection is still in use. The inner block ends them in time.
        QSqlQuery q(QSqlDatabase::database(name));
        q.exec(
            "select count(*), sum(val_acum), sum(cod_empl), min(fec_acum), max(nro_cont) "
            "from nm_acumu");
        if (q.next()) {
            for (int i = 0; i < 5; ++i) {
                // The separator keeps neighbours apart: 1 and 23 give 1|23|, while 12 and 3 give
                // 12|3|.
                text += q.value(i).toString() + QLatin1Char('|');
            }
        }
        q.exec("select group_concat(ape_empl) from bi_emple");
        if (q.next()) {
            text += q.value(0).toString();
        }
    }
    // The false argument fetches the connection without trying to open it.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    return text;
}

TEST_F(SeedCommandTest, SameOptionsGiveTheSameRows) {
    SeedOptions options = demoOptions();
    options.employees = 12;
    ASSERT_TRUE(seedSqliteFile(path("a.db"), options));
    ASSERT_TRUE(seedSqliteFile(path("b.db"), options));
    EXPECT_EQ(digest(path("a.db")), digest(path("b.db")));
    // One employee more must change the digest; otherwise the equality above would prove little.
    options.employees = 13;
    ASSERT_TRUE(seedSqliteFile(path("c.db"), options));
    EXPECT_NE(digest(path("a.db")), digest(path("c.db")));
}

TEST_F(SeedCommandTest, RefusesANonEmptyFileUnlessForced) {
    SeedOptions options = demoOptions();
    options.employees = 3;
    ASSERT_TRUE(seedSqliteFile(path("p.db"), options));
    const SeedResult again = seedSqliteFile(path("p.db"), options);
    EXPECT_EQ(again.error, SeedError::NotEmpty);
    options.force = true;
    const SeedResult forced = seedSqliteFile(path("p.db"), options);
    EXPECT_TRUE(forced) << forced.message.toStdString();
    EXPECT_EQ(forced.employees, 3);

    QFile other(path("other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a database");
    other.close();
    // Force is still set from the step before and has to go, since the text file is there to be
    // refused.
    options.force = false;
    EXPECT_EQ(seedSqliteFile(path("other.txt"), options).error, SeedError::NotEmpty);
    QFile check(path("other.txt"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "not a database") << "a refused file is left as it was";
}

TEST_F(SeedCommandTest, BadOptionsLeaveNoFileBehind) {
    struct Case {
        const char* name;
        int employees;
        const char* password;
    };
    // Other tests here seed 3 employees without error, so 2 lies just below the smallest number
    // accepted.
    const Case cases[] = {{"too few employees", 2, "demo"}, {"empty password", 10, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedOptions options = demoOptions();
        options.employees = c.employees;
        options.password = QString::fromLatin1(c.password);
        EXPECT_EQ(seedSqliteFile(path("bad.db"), options).error, SeedError::BadOptions);
        EXPECT_FALSE(QFile::exists(path("bad.db")));
    }
}

TEST_F(SeedCommandTest, ADatabaseWithOtherTablesNeedsForceAndKeepsThem) {
    QString error;
    ASSERT_TRUE(openSqlite(path("mixed.db"), "mixed", false, &error)) << error.toStdString();
    {
        // The handle lives in this block so that it is gone when removeDatabase() runs below.
        QSqlDatabase db = QSqlDatabase::database("mixed");
        ASSERT_TRUE(QSqlQuery(db).exec("create table ajena (x integer)"));
        SeedOptions options = demoOptions();
        options.employees = 3;
        // One table foreign to the payroll is enough for the database to count as not empty.
        EXPECT_EQ(seedDemoPayroll(db, options).error, SeedError::NotEmpty);
        options.force = true;
        EXPECT_TRUE(seedDemoPayroll(db, options));
        EXPECT_TRUE(db.tables().contains("ajena"));
        EXPECT_TRUE(seedDemoPayroll(db, options)) << "a second forced run replaces the payroll";
        db.close();
    }
    QSqlDatabase::removeDatabase("mixed");
}

}  // namespace
}  // namespace zx::server
