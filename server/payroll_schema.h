#pragma once

// The payroll database: one catalogue of tables and columns, written out as
// DDL for SQLite or PostgreSQL, so the two engines never drift apart.
//
// Types. small integer = smallint; integer = integer; float = double
// precision (SQLite: double); text N = varchar(N); fixed N = char(N), which
// PostgreSQL pads with blanks and SQLite is made to behave like: the seeding
// pads the values and the column compares with COLLATE RTRIM, so both engines
// read back "PRO001" padded alike and compare without regard to trailing
// blanks. date-time = timestamp; on SQLite the value is ISO-8601 text
// "yyyy-MM-ddTHH:mm:ss.zzz" (local time, no zone): that is what QtSql's SQLite
// driver writes for a bound QDateTime, so comparisons with bound QDateTime
// parameters order correctly and QVariant::toDateTime reads the text back.
// Bind date parameters as QDateTime (local time) or as that same text: a QDate
// binds on SQLite as "yyyy-MM-dd", which sorts before every time of that day.
// On PostgreSQL the driver sends a QDateTime as UTC with a zone, which the
// server turns back with the session's TimeZone, so that must be the
// process's zone (both UTC here); the text form needs no zone at all and
// compares right on both engines. blob = bytea (SQLite: blob).
//
// Every statement the module sends runs unchanged on both engines with its
// parameters bound by name (tests/server/schema_seed_test.cpp runs them all).
//
// Result types on SQLite: the driver types a column by the stored value and
// falls back to text for NULLs and empty results; columnType() below gives the
// declared type of a table's column for the server to report.
//
// Server tables, read by the login and the session calls. On PostgreSQL they
// live in their own schema (kServerSchema), which the reading role cannot
// reach; the server's own connection puts it first on its search path.
//   ZX_USUAR  one row per user: cod_usua (user code, upper case), nom_usua,
//             cla_usua (libsodium crypto_pwhash_str hash; check it with
//             crypto_pwhash_str_verify), tip_usua ("C", "D" or "A"),
//             blo_usua ("S" blocked) with men_bloq (the message shown),
//             ing_menu ("S": the user must come through the menu's hand-over,
//             login answer 2).
//   ZX_USEMP  (cod_usua, cod_empr): the companies a user may see; names come
//             from GN_EMPRE.
//   ZX_DEREC  (cod_usua, cod_prog, acc_prog): the user's right on a module,
//             acc_prog "S" or "N"; no row means no right.
//   ZX_NOTAS  notes per form (nom_form, e.g. "FrmNmPlinz"): cod_usua is the
//             user the note belongs to, NULL for a note every user sees.
//   ZX_SALID  one row per module exit: rmt_sali (generated), cod_usua,
//             cod_prog, cod_empr, fec_sali.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace zx::server {

enum class Dialect { SQLite, PostgreSQL };

enum class ColumnKind { SmallInt, Integer, Float, Text, Fixed, DateTime, Blob, Identity };

struct ColumnDef {
    const char* name;
    ColumnKind kind;
    int size = 0;  // characters, for Text and Fixed
    bool required = false;
};

struct IndexDef {
    const char* name;
    std::vector<const char*> columns;
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
    std::vector<const char*> primaryKey = {};
    std::vector<IndexDef> indexes = {};
};

inline constexpr const char* kServerSchema = "zx";

// Every table of the payroll database, payroll tables first, then ZX_*.
const std::vector<TableDef>& payrollTables();

// A server table (ZX_*), as opposed to a payroll table.
bool isServerTable(const TableDef& table);
// The table's name as DDL and direct statements write it: server tables
// carry their schema on PostgreSQL.
QString qualifiedName(const TableDef& table, Dialect dialect);
QString qualifiedName(const char* table, Dialect dialect);

// Letter case ignored; nullptr when there is no such table or column.
const TableDef* findTable(QStringView table);
const ColumnDef* columnType(QStringView table, QStringView column);

// SQLite for the QSQLITE driver, PostgreSQL for QPSQL.
Dialect dialectOf(const QSqlDatabase& db);

// CREATE TABLE statements in catalogue order, then the CREATE INDEX ones (a
// bulk load runs the first, loads, then runs the second).
QStringList createTableStatements(Dialect dialect);
QStringList createIndexStatements(Dialect dialect);
QStringList createStatements(Dialect dialect);  // both

// Runs createStatements on db inside one transaction; false with the
// driver's message in error when a statement fails (nothing is left behind).
bool createSchema(QSqlDatabase& db, QString* error);

// DROP TABLE statements for the catalogue's tables that exist in db; other
// tables stay.
QStringList dropStatements(const QSqlDatabase& db);

// Runs dropStatements on db inside one transaction.
bool dropSchema(QSqlDatabase& db, QString* error);

}  // namespace zx::server
