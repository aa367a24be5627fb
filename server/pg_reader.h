#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct pg_conn;

namespace zx::server {

// One session of the PostgreSQL reading role, spoken to through libpq's
// extended protocol: a statement travels alone in its own message, so a
// text holding a second statement is refused by the database itself.
// Every run is a READ ONLY transaction that is rolled back, after which the
// session's advisory locks are released; the session carries a statement
// time limit.
class PgReader {
  public:
    // maxResultBytes: the largest answer body run() writes.
    PgReader(QString conninfo, int timeoutSeconds, qint64 maxResultBytes);
    ~PgReader();
    PgReader(const PgReader&) = delete;
    PgReader& operator=(const PgReader&) = delete;

    // Connects (again, when the session was lost); false with the reason.
    bool connect(QString* error);

    // Runs one statement with "$1", "$2", ... placeholders and writes the
    // open's answer body; false with the reason (the time limit named).
    bool run(const QString& statement, const QList<QVariant>& values, QByteArray* body,
             QString* error);

    // What makes the reading role unfit to serve: superuser, members of the
    // roles that reach files, programs, other sessions or all data, any
    // write privilege, any read of the server's own tables, membership of
    // ownRole (whose sessions it could end). Empty when it is fit.
    bool roleProblems(const QString& ownRole, QStringList* problems, QString* error);

  private:
    bool ensureConnected(QString* error);

    QString conninfo_;
    int timeoutSeconds_;
    qint64 maxResultBytes_;
    pg_conn* conn_ = nullptr;
};

// The message of a statement stopped by the time limit.
QString statementTimeoutMessage(int seconds);

}  // namespace zx::server
