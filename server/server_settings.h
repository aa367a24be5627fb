#pragma once

#include <QString>
#include <QStringList>

namespace zx::server {

// Settings of wnmplinz-server, from the environment and then the command line
// (the command line wins):
//   WNMPLINZ_DB      --db FILE     SQLite payroll file (default "wnmplinz.db");
//                                  it must exist: the server never creates it
//   WNMPLINZ_PG      --pg CONNINFO PostgreSQL instead of SQLite, as libpq
//                                  "key=value" pairs or a URI: the reading role
//                                  (SELECT on the payroll tables only)
//   WNMPLINZ_PG_OWN  --pg-own CONNINFO  with PostgreSQL, the role that reaches
//                                  the server's own tables (schema zx)
//   WNMPLINZ_STATEMENT_TIMEOUT --statement-timeout S  seconds a provider
//                                  statement may run (default 30)
//   WNMPLINZ_HOST    --host ADDR   listening address (default 127.0.0.1)
//   WNMPLINZ_PORT    --port N      listening port (default 8211; 0 picks a free
//                                  one, printed on start)
//   WNMPLINZ_THREADS --threads N   request threads running statements and
//                                  logins (default 16); connections do not hold one
//   WNMPLINZ_KEEPALIVE --keep-alive S  seconds an idle connection is kept
//                                  (default 5; the client reconnects after)
//   WNMPLINZ_REQUEST_TIMEOUT --request-timeout S  seconds a request may take to
//                                  arrive once it has begun (default 10)
//   WNMPLINZ_MAX_BODY_KB --max-body-kb N  largest request body (default 1024)
//   WNMPLINZ_MAX_RESULT_MB --max-result-mb N  largest answer of one open
//                                  (default 256: the selection of a
//                                  50,000-employee payroll is about 113)
//   WNMPLINZ_SESSION_IDLE --session-idle S  seconds a session may go unused
//                                  before it expires (default 28800, 8 hours)
//   WNMPLINZ_DATE_FORMAT           session short date format (default dd/mm/yyyy)
//   WNMPLINZ_TRACE                 1: the login reports trace mode on
struct ServerSettings {
    QString sqliteFile = QStringLiteral("wnmplinz.db");
    QString pgConnection;
    QString pgOwnConnection;
    QString host = QStringLiteral("127.0.0.1");
    int port = 8211;
    int threads = 16;
    int keepAliveSeconds = 5;
    int requestTimeoutSeconds = 10;
    int maxBodyKb = 1024;
    int maxResultMb = 256;
    int sessionIdleSeconds = 8 * 3600;
    QString dateFormat = QStringLiteral("dd/mm/yyyy");
    bool trace = false;
    int statementTimeoutSeconds = 30;

    bool usesPostgres() const { return !pgConnection.isEmpty(); }
    qint64 maxBodyBytes() const { return qint64(maxBodyKb) * 1024; }
    qint64 maxResultBytes() const { return qint64(maxResultMb) * 1024 * 1024; }

    // Raises nothing; false with the reason in error for a bad argument.
    static bool fromEnvironmentAndArguments(const QStringList& arguments, ServerSettings* out,
                                            QString* error);
};

inline constexpr const char* kServerVersion = "1.0.0";
inline constexpr const char* kServerClassGuid = "{D1C703B7-6F8F-401E-81A5-8A01B16B21B8}";
inline constexpr const char* kServerClassName = "WNmPlinz.WNmPlinzDmr";
// The one module this server serves: logins check the user's right on it.
inline constexpr const char* kServedModule = "WNmPlinz";

}  // namespace zx::server
