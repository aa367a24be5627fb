#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zx::server {

// Opens a named QtSql connection on a payroll database. error gets the
// driver's message when the connection does not open (the connection is then
// removed again). The caller removes the connection when done with it.
//
// A SQLite file that does not exist is created by the driver unless
// mustExist is set, which fails with a clear message instead.
bool openSqlite(const QString& path, const QString& connectionName, bool mustExist, QString* error);

// Puts an open SQLite file into the write-ahead-log journal, where the
// server's own writes never make a read wait or fail; false with the reason
// (a read-only folder, for one) when the file keeps its journal.
bool useWriteAheadLog(QSqlDatabase& db, QString* error);

// A PostgreSQL connection text taken apart; error says why it could not be.
struct PostgresConnInfo {
    QString host, dbname, user, password;
    QString options;  // the other keywords, as the driver's connect options
    int port = -1;
    QString error;
};

// conninfo: libpq's "host=127.0.0.1 port=5432 dbname=payroll user=x
// password=y" (values may be single-quoted, \' and \\ escaped) or a
// "postgresql://user:password@host:port/dbname" URI. Keywords other than host,
// port, dbname, user and password go to the driver's connect options.
bool openPostgres(const QString& conninfo, const QString& connectionName, QString* error);

// The two steps of openPostgres, for callers that keep their own connections.
PostgresConnInfo parsePostgresConnInfo(const QString& conninfo);
void configurePostgres(QSqlDatabase& db, const PostgresConnInfo& info);

}  // namespace zx::server
