#pragma once

// Demo payroll seeding: a coherent, deterministic payroll for tests, demos and
// benchmarks. The same options give the same rows on SQLite and PostgreSQL.
//
// Fixed facts that tests may rely on (month M = SeedOptions::month):
// - Companies 1 "INDUSTRIAS ANDINAS DEL VALLE S.A." (NIT 890123456) and
//   2 "COMERCIALIZADORA DEL CARIBE, LTDA." (NIT 900456789; a name with a
//   blank and a comma); each has a BMP logo in BMP_REPO. The first 60 % of the
//   employees (rounded up, at least the three fixed ones below) work for
//   company 1, the rest for company 2.
// - Both companies share the code tables: concepts (earnings "I", deductions
//   "D"; 60 and 61 keep balances, res_sald "S"), NM_PARCO with pension 51,
//   health 50, solidarity fund 52, withholding 53, COD_CSCG 80; banks 1-3 and
//   corporation 4 with branches, AFP 10-13, EPS 20-23, AFC 30; position
//   "AUX999" has level "06", which AC_NIVEL lacks.
// - Organisation trees of kind "BI": 1 (3 levels), 2 (7 levels), 3 (1 level);
//   tree 4 is of kind "CO". Node identifiers are company * 1000 + tree * 100 +
//   the node's place in its tree.
// - Known employee kKnownEmployee, company 1, contract kKnownContract,
//   fortnightly payroll (class 1), cost centre 10, position "PRO001" (history:
//   "PRO002" earlier, "DIR001" from M + 1, which the period excludes), contract
//   salary 4,200,000 but salary history 4,500,000 up to M (5,000,000 from
//   M + 1). Tree 1, levels 1 / 10 / 101, node 1103. Bank account
//   "0012345678901" at bank 2 branch 1 ("BANCOLOMBIA"); AFP account at entity
//   10 starting on the first day of M + 1 with former entity "00012"
//   (COLFONDOS); EPS 21 (SURA). In every seeded month, on the 15th and on the
//   last day: SUELDO BASICO (1) 2,250,000 for 15 days; on the last day also
//   HORAS EXTRAS DIURNAS (3) 10 hours, 234,375; APORTE SALUD (50) and APORTE
//   PENSION (51) 4 % of the base (90,000 on the 15th, 99,375 on the last day,
//   val_tota the base 2,250,000 / 2,484,375); PRESTAMO EMPRESA (60) 250,000
//   each time, val_tota the balance left (3,250,000 and 3,000,000 in M). Its
//   novelty in M: sec_conc 1, fec_pago the last day of M, sal_nove 3,000,000.
//   Month M totals: earnings 4,734,375, deductions 878,750, net 3,855,625.
// - kTwoContractEmployee (company 1) has two contracts, both paid monthly on
//   the last day; kLongNameEmployee (company 1) has 39- and 38-character
//   names, cost centre 50 (a name over 40 characters) and no bank account.
// - NM_PRENO holds months M - 1 and M, NM_ACUMU months M - 3 to M, with the
//   same amounts; movements start with the month after the hire date.
// - Users (password: SeedOptions::password), all with right "S" on "WNmPlinz"
//   unless said: ADMIN type A, companies 1 and 2, one note on "FrmNmPlinz";
//   CLERK type C, companies 1 and 2; NORIGHT type C, company 1, right "N"
//   (and "S" on kOtherModule);
//   BLOCKED type C, company 1, blocked with kBlockedMessage; NOCOMP type C,
//   no company; DIRECT type D, company 2, no right row; MENUONLY type C,
//   company 1, must come through the menu's hand-over.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace zx::server {

namespace demo {
inline constexpr int kMainCompany = 1;
inline constexpr int kSecondCompany = 2;
inline constexpr double kKnownEmployee = 1020304050.0;
inline constexpr const char* kKnownContract = "CT-2019-0001";
inline constexpr double kKnownEarnings = 4734375.0;
inline constexpr double kKnownDeductions = 878750.0;
inline constexpr double kKnownNet = 3855625.0;
inline constexpr double kKnownSalary = 4500000.0;
inline constexpr int kKnownNode = 1103;
inline constexpr double kTwoContractEmployee = 52987654.0;
inline constexpr double kLongNameEmployee = 1098765432.0;
inline constexpr int kFixedEmployees = 3;
inline constexpr const char* kModule = "WNmPlinz";
inline constexpr const char* kOtherModule = "WNmLiqui";
inline constexpr const char* kBlockedMessage =
    "Usuario bloqueado por la administración de nómina. Comuníquese con el área de sistemas.";
// The demo users' password when neither the option nor the setting gives one.
inline constexpr const char* kDefaultPassword = "demo";
inline constexpr const char* kPasswordVariable = "WNMPLINZ_DEMO_PASSWORD";
}  // namespace demo

struct SeedOptions {
    int employees = 50;  // at least demo::kFixedEmployees
    QDate month;         // any day of the month M; invalid means the current month
    QString password = QString::fromLatin1(demo::kDefaultPassword);
    bool force = false;  // replace the tables of a database that holds any
    // PostgreSQL: the role the server reads through (WNMPLINZ_PG), granted
    // SELECT on the payroll tables and nothing on the server's schema.
    QString readerRole;
};

// The statements that make role the server's reading role on PostgreSQL,
// run by the database owner: USAGE on the schema public and SELECT on each
// payroll table; the server's schema is closed to everyone but its owner.
QStringList readerRoleStatements(const QString& role);

enum class SeedError { None, BadOptions, CannotOpen, NotEmpty, Database };

struct SeedResult {
    SeedError error = SeedError::None;
    QString message;
    int employees = 0;
    int contracts = 0;
    int movements = 0;  // rows of NM_PRENO and NM_ACUMU together

    explicit operator bool() const { return error == SeedError::None; }
};

QString to_string(SeedError error);

// Creates the schema and the demo rows in an open database, in one
// transaction. A database with any table is refused with NotEmpty unless
// force is set, which drops the schema's tables first.
SeedResult seedDemoPayroll(QSqlDatabase& db, const SeedOptions& options);

// Opens (and for SQLite creates) the database, then seeds it. An existing
// non-empty SQLite file is refused unless force is set, which replaces it.
SeedResult seedSqliteFile(const QString& path, const SeedOptions& options);
SeedResult seedPostgres(const QString& conninfo, const SeedOptions& options);

}  // namespace zx::server
