/*
 * Runs client statements over libpq, each in its own READ ONLY transaction that is always rolled
 * back, and inspects what the reading role is allowed to do. The connection is opened on first use
 * and replaced once libpq reports it lost; run and roleProblems share it, so one reader must not
 * be used by two threads at once. On its way to the server a bound value goes from QVariant to
 * Param and then into the parallel arrays PQexecParams expects. The result goes to writePgResult,
 * which produces the answer body.
 */
#include "server/pg_reader.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <vector>

#include "server/result_writer.h"

namespace zx::server {

namespace {

// Numbers of built-in types in pg_type, the same in every PostgreSQL database; libpq-fe.h does not
// define them.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kFloat8 = 701;
constexpr Oid kTimestamp = 1114;

// A libpq result freed when it goes out of scope.
struct Result {
    PGresult* res;
    explicit Result(PGresult* r) : res(r) {}
    ~Result() { PQclear(res); }
    // A copy would make two owners and clear the same result twice.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // libpq returns a null result when it runs out of memory or cannot send the command; that
    // counts as a fatal error here.
    ExecStatusType status() const { return res ? PQresultStatus(res) : PGRES_FATAL_ERROR; }
};

// Prefers the message of the result, which belongs to this very command, and falls back to the
// connection's when there is no result or its text is empty. libpq ends messages with a line
// break, hence the trim.
QString messageOf(PGconn* conn, const PGresult* res) {
    const char* text = res ? PQresultErrorMessage(res) : nullptr;
    if (!text || !*text)
        text = PQerrorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}

// PQexec accepts several commands separated by semicolons, which the session set-up and the
// clean-up rely on. Client statements go through PQexecParams in run instead. error may be null
// when the outcome does not matter.
bool exec(PGconn* conn, const char* sql, QString* error) {
    const Result r(PQexec(conn, sql));
    if (r.status() == PGRES_COMMAND_OK || r.status() == PGRES_TUPLES_OK)
        return true;
    if (error)
        *error = messageOf(conn, r.res);
    return false;
}

// A bound value as the text (or bytes) libpq sends, with the type the
// database should read it as; 0 lets the statement's context decide.
struct Param {
    QByteArray data;
    bool null = false;
    bool binary = false;
    Oid type = 0;
};

// Chooses the type so that a value behaves like a literal in the statement. Integers stay untyped,
// so a bound 5 can be compared with a smallint or a double column; a fixed type is given only
// where the text alone could be misread.
Param paramOf(const QVariant& v) {
    Param p;
    if (!v.isValid() || v.isNull()) {
        p.null = true;
        return p;
    }
    switch (v.metaType().id()) {
        case QMetaType::Bool:
            p.data = v.toBool() ? "t" : "f";
            p.type = kBool;
            break;
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            p.data = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // A whole number reads as any numeric column's type, as a
            // literal would.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
                // 1500.0 is sent as "1500" without a type. The limit lies just below 2^53, so
                // every whole double under it is exact and fits qint64.
                p.data = QByteArray::number(qint64(d));
            } else {
                // 17 significant digits bring any double back unchanged: 0.1 goes out as
                // 0.10000000000000001.
                p.data = QByteArray::number(d, 'g', 17);
                p.type = kFloat8;
            }
            break;
        }
        case QMetaType::QDateTime:
            // Wall-clock time, as the suite's date-times are.
            p.data = v.toDateTime()
                         .toLocalTime()
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                         .toLatin1();
            // Timestamp without time zone: the server takes the text as it stands and does not
            // shift it by the session's zone.
            p.type = kTimestamp;
            break;
        case QMetaType::QByteArray:
            p.data = v.toByteArray();
            // Binary format carries the length separately, so zero bytes inside the data survive.
            p.binary = true;
            p.type = kBytea;
            break;
        default:
            // Strings, and types such as QDate by their text form, stay untyped, so the column
            // they meet decides how they are read.
            p.data = v.toString().toUtf8();
            break;
    }
    return p;
}

// Reflects only what libpq has noticed so far. A connection closed by the server still looks fine
// until the next command fails, which is why run checks again after BEGIN.
bool connectionLost(PGconn* conn) {
    return !conn || PQstatus(conn) != CONNECTION_OK;
}

}  // namespace

QString statementTimeoutMessage(int seconds) {
    return QStringLiteral(
               "La sentencia superó el límite de %1 s por sentencia (WNMPLINZ_STATEMENT_TIMEOUT)")
        .arg(seconds);
}

// Opens nothing; the first run or roleProblems call connects.
PgReader::PgReader(QString conninfo, int timeoutSeconds, qint64 maxResultBytes)
    : conninfo_(std::move(conninfo)),
      timeoutSeconds_(timeoutSeconds),
      maxResultBytes_(maxResultBytes) {}

PgReader::~PgReader() {
    if (conn_)
        PQfinish(conn_);
}

// Drops any earlier connection and afterwards leaves conn_ either fully set up or null, so no
// half-prepared session is ever used.
bool PgReader::connect(QString* error) {
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    const QByteArray text = conninfo_.toUtf8();
    // The text comes first and may be a URI; the encoding is ours.
    const char* keys[] = {"dbname", "client_encoding", "application_name", nullptr};
    const char* values[] = {text.constData(), "UTF8", "wnmplinz-server", nullptr};
    // The final 1 makes libpq expand dbname as a whole connection string. Later keywords win over
    // earlier ones, so UTF8 holds even if that string names another encoding.
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
        *error = QStringLiteral("No se pudo abrir la base de datos: %1")
                     .arg(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
        // libpq hands out an object even for a failed attempt, and it has to be released; its
        // message is copied first.
        PQfinish(conn_);
        conn_ = nullptr;
        return false;
    }
    // The name goes inside a quoted SQL literal, so quotes are removed. With the process's zone
    // set, now() and values with a zone show the same wall clock as the date-times bound by
    // paramOf.
    QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId()).remove('\'');
    if (zone.isEmpty())
        zone = QStringLiteral("UTC");
    // Fixed text of ours: several settings in one round trip.
    const QByteArray setup = QStringLiteral(
                                 "SET statement_timeout = %1; "
                                 "SET default_transaction_read_only = on; "
                                 "SET standard_conforming_strings = on; "
                                 "SET TIME ZONE '%2'")
                                 .arg(qint64(timeoutSeconds_) * 1000)
                                 .arg(zone)
                                 .toUtf8();
    QString problem;
    // PostgreSQL runs the whole string as one implicit transaction, so either all four settings
    // hold or none does. The timeout is in milliseconds: 30 s is sent as 30000.
    if (!exec(conn_, setup.constData(), &problem)) {
        *error = QStringLiteral("No se pudo preparar la sesión de lectura: %1").arg(problem);
        PQfinish(conn_);
        conn_ = nullptr;
        return false;
    }
    return true;
}

bool PgReader::ensureConnected(QString* error) {
    return !connectionLost(conn_) || connect(error);
}

// Returns true only when the whole body was written; otherwise error, which must not be null,
// holds the reason. The connection stays open for the next call.
bool PgReader::run(const QString& statement, const QList<QVariant>& values, QByteArray* body,
                   QString* error) {
    if (!ensureConnected(error))
        return false;
    if (!exec(conn_, "BEGIN READ ONLY", error)) {
        // Another session may have ended this one: one fresh start.
        if (!connectionLost(conn_))
            return false;
        // The repeat is harmless because the client's statement has not been sent yet, so it
        // cannot run twice.
        if (!connect(error) || !exec(conn_, "BEGIN READ ONLY", error))
            return false;
    }
    std::vector<Param> params;
    params.reserve(size_t(values.size()));
    for (const QVariant& v : values)
        params.push_back(paramOf(v));
    // These arrays point into the byte arrays held by params, so params must stay alive and
    // unchanged until PQexecParams returns.
    std::vector<const char*> data;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
    for (const Param& p : params) {
        // A null pointer means SQL NULL. An empty string still has a valid pointer and arrives as
        // ''.
        data.push_back(p.null ? nullptr : p.data.constData());
        lengths.push_back(int(p.data.size()));
        formats.push_back(p.binary ? 1 : 0);
        types.push_back(p.type);
    }
    const QByteArray text = statement.toUtf8();
    bool ok = false;
    {
        // The extended protocol takes one command per call, so "select 1; commit" is refused as a
        // whole and cannot end the transaction midway. The last argument asks for results as text.
        const Result r(PQexecParams(conn_, text.constData(), int(params.size()), types.data(),
                                    data.data(), lengths.data(), formats.data(), 0));
        if (r.status() == PGRES_TUPLES_OK) {
            ok = writePgResult(r.res, maxResultBytes_, body, error);
        } else if (r.status() == PGRES_COMMAND_OK) {
            *error = QStringLiteral("El proveedor sólo lee: la sentencia no es una consulta");
        } else {
            // SQLSTATE 57014 is query_canceled, the state the server reports when
            // statement_timeout stops a statement.
            const char* state = r.res ? PQresultErrorField(r.res, PG_DIAG_SQLSTATE) : nullptr;
            *error = state && qstrcmp(state, "57014") == 0
                         ? statementTimeoutMessage(timeoutSeconds_)
                         : messageOf(conn_, r.res);
        }
    }
    // Whatever the statement did is undone; session locks are not part of
    // a transaction and are let go here.
    if (!connectionLost(conn_))
        exec(conn_, "ROLLBACK; SELECT pg_advisory_unlock_all()", nullptr);
    // The clean-up is given no error target, so a failure there neither changes the outcome nor
    // overwrites the statement's own message.
    return ok;
}

// Returns false only when the check itself could not run. Findings are appended to problems and
// still return true, so the role passes only with true and nothing added.
bool PgReader::roleProblems(const QString& ownRole, QStringList* problems, QString* error) {
    if (!ensureConnected(error))
        return false;
    // Each row is a kind and a name: 1 superuser, 2 a listed built-in role or the own role, 3 a
    // table that can be written, 4 a ZX_ table with a readable column. MEMBER also covers roles
    // whose rights need a SET ROLE first. The backslash makes the underscore literal in LIKE,
    // which needs the standard_conforming_strings setting made in connect.
    static const char* const kCheck =
        "WITH mine AS (SELECT oid, rolname, rolsuper FROM pg_roles "
        "              WHERE pg_has_role(current_user, oid, 'MEMBER')), "
        "tables AS (SELECT c.oid, n.nspname || '.' || c.relname AS name, c.relname "
        "           FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "           WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') "
        "             AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
        "             AND n.nspname NOT LIKE 'pg\\_%') "
        "SELECT 1, rolname FROM mine WHERE rolsuper "
        "UNION ALL SELECT 2, rolname FROM mine WHERE rolname IN ('pg_signal_backend', "
        "  'pg_read_server_files', 'pg_write_server_files', 'pg_execute_server_program', "
        "  'pg_read_all_data', 'pg_write_all_data', 'pg_monitor', 'pg_read_all_stats') "
        "  OR rolname = $1 "
        "UNION ALL SELECT 3, t.name FROM tables t WHERE EXISTS (SELECT 1 FROM mine m "
        "  WHERE has_table_privilege(m.oid, t.oid, 'INSERT, UPDATE, DELETE, TRUNCATE')) "
        "UNION ALL SELECT 4, t.name FROM tables t WHERE lower(t.relname) LIKE 'zx\\_%' "
        "  AND EXISTS (SELECT 1 FROM mine m WHERE has_any_column_privilege(m.oid, t.oid, "
        "  'SELECT')) "
        "ORDER BY 1, 2";
    const QByteArray own = ownRole.toUtf8();
    const char* value[] = {own.constData()};
    const Result r(PQexecParams(conn_, kCheck, 1, nullptr, value, nullptr, nullptr, 0));
    if (r.status() != PGRES_TUPLES_OK) {
        *error = messageOf(conn_, r.res);
        return false;
    }
    const QString role = QString::fromUtf8(PQuser(conn_));
    int writable = 0;
    for (int i = 0; i < PQntuples(r.res); ++i) {
        const int kind = QByteArray(PQgetvalue(r.res, i, 0)).toInt();
        const QString name = QString::fromUtf8(PQgetvalue(r.res, i, 1));
        switch (kind) {
            case 1:
                problems->append(
                    name == role
                        ? QStringLiteral("%1 es superusuario").arg(role)
                        : QStringLiteral("%1 es miembro del superusuario %2").arg(role, name));
                break;
            case 2:
                // A role counts as a member of itself, so this row appears when both connections
                // log in with the same role.
                if (name == role) {
                    problems->append(
                        QStringLiteral("%1 es también el rol de las tablas propias del servidor")
                            .arg(role));
                } else if (name == ownRole) {
                    problems->append(QStringLiteral("%1 es miembro de %2, el rol de las tablas "
                                                    "propias del servidor")
                                         .arg(role, name));
                } else {
                    problems->append(QStringLiteral("%1 es miembro de %2").arg(role, name));
                }
                break;
            case 3:
                // Only the first three are named, in name order thanks to the ORDER BY, while the
                // count goes on: with five writable tables the closing line reports 2 more.
                if (++writable <= 3)
                    problems->append(QStringLiteral("%1 puede escribir en %2").arg(role, name));
                break;
            default:
                problems->append(
                    QStringLiteral("%1 puede leer la tabla del servidor %2").arg(role, name));
                break;
        }
    }
    if (writable > 3) {
        problems->append(
            QStringLiteral("%1 puede escribir en %2 tablas más").arg(role).arg(writable - 3));
    }
    return true;
}

}  // namespace zx::server
