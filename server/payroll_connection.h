#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "server/server_settings.h"
#include "server/statement_check.h"

namespace zx::server {

// The server's way into the payroll database: one read-only connection per
// request thread (SQLite opened read-only, PostgreSQL sessions that default
// to read-only transactions and run every read inside one), and a separate
// writable connection used only for the server's own fixed statements.
class PayrollConnection {
  public:
    explicit PayrollConnection(const ServerSettings& settings);

    // Opens a first connection: false with a clear message when the database
    // does not exist or cannot be read. Creates nothing.
    bool check(QString* error);

    bool postgres() const { return settings_.usesPostgres(); }
    QString engineCode() const;
    QString databaseName() const;
    QString databaseServer() const;

    // This thread's read-only connection; false with the reason when it
    // cannot be opened.
    bool readConnection(QSqlDatabase* out, QString* error);
    bool writeConnection(QSqlDatabase* out, QString* error);

    // Runs one read statement with its values bound by position, inside a
    // read-only transaction on PostgreSQL, and writes the open's answer body
    // ({"ok":true,"columns":[...],"rows":[...]}) into body.
    bool runRead(const PreparedStatement& statement, const QList<QVariant>& values,
                 QByteArray* body, QString* error);

  private:
    bool open(bool writable, QSqlDatabase* out, QString* error);

    ServerSettings settings_;
    QString pgHost_;
    QString pgDatabase_;
};

}  // namespace zx::server
