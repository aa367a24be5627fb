#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include "server/server_settings.h"
#include "server/statement_check.h"

namespace zx::server {

// The server's ways into the payroll database, one set per request thread:
// - reading connections, which alone run the statements clients send: on
//   SQLite the file opened read-only with an authorizer that refuses every
//   write, ATTACH, PRAGMA, extension loading and any read of the server's
//   own tables (ZX_*); on PostgreSQL the reading role (WNMPLINZ_PG) through
//   libpq's extended protocol in READ ONLY transactions; both with the
//   statement time limit;
// - the own connection, for the server's fixed statements on its own tables
//   (users, rights, notes, exits): on SQLite the same file, writable; on
//   PostgreSQL the role of WNMPLINZ_PG_OWN, whose search path starts with
//   the server's schema zx.
class PayrollConnection {
  public:
    explicit PayrollConnection(const ServerSettings& settings);

    // Start-up check: false with a clear message when the database does not
    // exist, is no payroll, the own tables cannot be reached, or (PostgreSQL)
    // the reading role could write, read the server's tables or end other
    // sessions. Creates nothing.
    bool check(QString* error);

    bool postgres() const { return settings_.usesPostgres(); }
    QString engineCode() const;
    QString databaseName() const;
    QString databaseServer() const;

    // This thread's own connection; false with the reason.
    bool ownConnection(QSqlDatabase* out, QString* error);

    // Runs one read statement with its values bound by position on this
    // thread's reading connection and writes the open's answer body
    // ({"ok":true,"columns":[...],"rows":[...]}) into body.
    bool runRead(const PreparedStatement& statement, const QList<QVariant>& values,
                 QByteArray* body, QString* error);

    // The text of a failed statement. A SQLite file that is damaged or cannot
    // be read says so and names the file; other failures keep the engine's text.
    QString failureText(const QSqlError& error) const;

  private:
    bool sqliteRead(QSqlDatabase* out, QString* error);
    bool checkPostgres(QString* error);

    ServerSettings settings_;
    QString pgHost_;
    QString pgDatabase_;
    quint64 id_;
};

}  // namespace zx::server
