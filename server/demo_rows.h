#pragma once

// Internal to the demo seeding: the random source, the batched row writer and
// the two halves of the demo payroll.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "server/payroll_schema.h"

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace zx::server::seeding {

struct SeedFailure : std::runtime_error {
    explicit SeedFailure(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// splitmix64: the same numbers on every platform and library, unlike the
// standard distributions.
class DemoRandom {
  public:
    explicit DemoRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    int below(int n);                // 0 .. n - 1
    int between(int low, int high);  // low .. high
    bool percent(int p);             // true p times in a hundred
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[std::size_t(below(int(items.size())))];
    }

  private:
    std::uint64_t state_;
};

// Inserts rows into one table straight through the driver's own handle, as
// QtSql's per-value binding costs most of the seeding time: on SQLite one
// prepared statement, binding values as QtSql's driver binds them; on
// PostgreSQL COPY in chunks (several writers are open at once, and a
// connection holds one COPY at a time). Without a handle, multi-row prepared
// statements through QtSql. Texts are checked against their column's width,
// and fixed-width texts padded with blanks on every engine, as a char(N)
// column keeps them.
class TableWriter {
  public:
    TableWriter(QSqlDatabase& db, const char* table, const QStringList& columns);
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void add(const QVariantList& row);
    void finish();  // writes what is pending; raises SeedFailure
    int rows() const { return rows_; }

  private:
    void flush();
    void writeNative(const QVariantList& row);
    void appendCopy(const QVariantList& row);
    void flushCopy();
    QString insertText(int rowCount) const;

    QSqlDatabase db_;
    QString table_;
    QStringList columns_;
    std::vector<const ColumnDef*> defs_;
    int rowsPerStatement_ = 1;
    std::vector<QVariant> pending_;
    std::unique_ptr<QSqlQuery> full_;
    sqlite3* sqlite_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    pg_conn* postgres_ = nullptr;
    QByteArray copy_;
    int rows_ = 0;
};

struct SeedContext {
    QSqlDatabase db;
    QDate month;  // first day of M
    int employees = 0;
    QString password;
    DemoRandom random{0x5eed2027u};
    int contracts = 0;
    int movements = 0;
};

// Date-times go in as "yyyy-MM-ddTHH:mm:ss.zzz" text, the form in which the
// SQLite driver writes a bound QDateTime; PostgreSQL reads the same text as a
// timestamp. Text keeps the wall-clock value whatever the zones involved and
// spares a time-zone lookup per value.
QString stamp(const QDate& d, int hour = 0, int minute = 0);
inline QString midnight(const QDate& d) {
    return stamp(d);
}
inline QDate lastDay(const QDate& month) {
    return month.addMonths(1).addDays(-1);
}

// Companies and their code tables: concepts, parameters, entities, cost and
// work centres, payroll classes, positions, third parties, groups, trees.
void seedCompanies(SeedContext& context);

// Employees with contracts, accounts, histories, novelties and movements.
void seedEmployees(SeedContext& context);

// Users, their companies and rights, notes.
void seedUsers(SeedContext& context);

}  // namespace zx::server::seeding
