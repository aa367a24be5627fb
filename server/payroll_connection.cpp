/*
 * Gives each thread its own database connections for a payroll kept in SQLite or PostgreSQL, and
 * runs read statements on them under a time limit and a size limit. Payroll tables are read
 * through a restricted connection, the server's own tables through a second one. check proves that
 * both work; runRead then serves statements, opening what the calling thread still lacks. The
 * connections live in thread-local storage under the object's id, so they need no lock and close
 * when their thread ends.
 */
#include "server/payroll_connection.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "server/database_open.h"
#include "server/pg_reader.h"
#include "server/result_writer.h"

namespace zx::server {

namespace {

using Clock = std::chrono::steady_clock;

// The time limit of the statement a SQLite reading connection runs.
struct SqliteLimit {
    // The maximum stands for no limit; it holds except while runRead is running a statement.
    Clock::time_point deadline = Clock::time_point::max();
    bool expired = false;
};

// SQLite calls this during a statement, and a result other than 0 interrupts it. The flag lets
// runRead tell a timeout from other errors.
int sqliteProgress(void* data) {
    auto* limit = static_cast<SqliteLimit*>(data);
    if (Clock::now() < limit->deadline)
        return 0;
    limit->expired = true;
    return 1;
}

// The comparison ignores case, as SQLite does with table names, so ZX_USUAR matches too.
// sqlite_dbpage is listed because it gives the raw pages of the file, those of the zx_ tables
// included.
bool serverTable(const char* table) {
    return table &&
           (sqlite3_strnicmp(table, "zx_", 3) == 0 || sqlite3_stricmp(table, "sqlite_dbpage") == 0);
}

// Reading connections may read payroll tables and call plain functions;
// everything else is refused when the statement is prepared.
int sqliteReadAuthorizer(void*, int action, const char* first, const char* second, const char*,
                         const char*) {
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        // For a read, first is the table and second the column; for a function call, the
        // function's name comes in second.
        case SQLITE_READ:
            return serverTable(first) ? SQLITE_DENY : SQLITE_OK;
        case SQLITE_FUNCTION:
            return second && (sqlite3_stricmp(second, "load_extension") == 0 ||
                              sqlite3_stricmp(second, "fts3_tokenizer") == 0)
                       ? SQLITE_DENY
                       : SQLITE_OK;
        default:
            return SQLITE_DENY;
    }
}

// Returns null when the driver's handle is not a sqlite3 pointer; the type name is compared first
// because the cast below is unchecked.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// One thread's connections of one PayrollConnection, removed when the
// thread ends.
struct ThreadConnections {
    QString readName;
    QString ownName;
    // Prepared SQLite reads by statement text: the module sends the same
    // few statements over and over.
    QHash<QString, std::shared_ptr<QSqlQuery>> reads;
    // SQLite's progress handler keeps the address of this member, so the struct must stay in place
    // while the connection is open.
    SqliteLimit limit;
    std::unique_ptr<PgReader> pg;
    ~ThreadConnections() {
        // Queries go before their connection: Qt expects none to be left when removeDatabase is
        // called.
        reads.clear();
        pg.reset();
        for (const QString& name : {readName, ownName}) {
            if (!name.isEmpty()) {
                // The false keeps Qt from opening a closed connection just to close it again.
                QSqlDatabase::database(name, false).close();
                QSqlDatabase::removeDatabase(name);
            }
        }
    }
};

// Keyed by id and not by address, so that an object built where an earlier one stood does not
// inherit its connections.
thread_local std::unordered_map<quint64, std::unique_ptr<ThreadConnections>> tlsConnections;

ThreadConnections& connectionsOf(quint64 id) {
    std::unique_ptr<ThreadConnections>& slot = tlsConnections[id];
    if (!slot)
        slot = std::make_unique<ThreadConnections>();
    return *slot;
}

std::atomic<quint64> nextId{1};

// Reuses the named connection while it is open, else removes it.
bool reuse(QString& name, QSqlDatabase* out) {
    if (name.isEmpty())
        return false;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen()) {
        *out = db;
        return true;
    }
    // Lets go of the local handle first, because removeDatabase expects that no QSqlDatabase still
    // refers to the connection.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    name.clear();
    return false;
}

// Qt's connection names are shared by the whole process, while a connection belongs to one thread;
// the UUID keeps the names of different threads apart.
QString newConnectionName(const char* kind) {
    return QStringLiteral("zx-%1-%2")
        .arg(QLatin1String(kind), QUuid::createUuid().toString(QUuid::WithoutBraces));
}

bool openOrFail(QSqlDatabase& db, const QString& name, QString* error) {
    if (db.open())
        return true;
    *error = QStringLiteral("No se pudo abrir la base de datos: %1").arg(db.lastError().text());
    // The error text has been taken by now; the caller's handle is emptied before the name is
    // removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return false;
}

}  // namespace

PayrollConnection::PayrollConnection(const ServerSettings& settings)
    : settings_(settings), id_(nextId++) {
    if (postgres()) {
        const PostgresConnInfo info = parsePostgresConnInfo(settings_.pgConnection);
        // Host "db1" with port 5433 is shown as "db1:5433"; without a port the host stands alone.
        // Errors in the text are not reported here but by checkPostgres.
        pgHost_ = info.host.isEmpty() ? QStringLiteral("localhost") : info.host;
        if (info.port > 0)
            pgHost_ += ':' + QString::number(info.port);
        pgDatabase_ = info.dbname;
    }
}

QString PayrollConnection::engineCode() const {
    return postgres() ? QStringLiteral("PG") : QStringLiteral("SQLITE");
}

QString PayrollConnection::databaseName() const {
    return postgres() ? pgDatabase_ : QFileInfo(settings_.sqliteFile).fileName();
}

// For SQLite the folder takes the server's place: /data/demo.db gives the server "/data" and the
// database "demo.db".
QString PayrollConnection::databaseServer() const {
    return postgres() ? pgHost_ : QFileInfo(settings_.sqliteFile).absolutePath();
}

bool PayrollConnection::check(QString* error) {
    if (postgres())
        return checkPostgres(error);
    const QFileInfo file(settings_.sqliteFile);
    if (!file.exists() || !file.isFile()) {
        *error = QStringLiteral("La base de datos %1 no existe (créela con wnmplinz-seed)")
                     .arg(file.absoluteFilePath());
        return false;
    }
    QSqlDatabase reader, own;
    if (!sqliteRead(&reader, error) || !ownConnection(&own, error))
        return false;
    // The two counts need different connections, since the reader's authorizer denies tables that
    // begin with zx_.
    QSqlQuery payroll(reader), users(own);
    if (!payroll.exec(QStringLiteral("SELECT COUNT(*) FROM GN_EMPRE")) ||
        !users.exec(QStringLiteral("SELECT COUNT(*) FROM ZX_USUAR"))) {
        // When the first count fails the second is not run, so the payroll query's error is looked
        // at first.
        const QSqlError failed =
            payroll.lastError().isValid() ? payroll.lastError() : users.lastError();
        // failureText changes the text only for a damaged or unreadable file; an unchanged text
        // therefore means some other failure, such as a missing table, and gets the message below.
        const QString why = failureText(failed);
        *error = why != failed.text() ? why
                                      : QStringLiteral("La base de datos %1 no es una nómina: %2")
                                            .arg(settings_.sqliteFile, why);
        return false;
    }
    // Ends both reads, as an open one would stand in the way of the change of journal.
    payroll.finish();
    users.finish();
    // A file still in the rollback journal is switched, so that the exits
    // written never make a read wait or fail; one that cannot be is served
    // all the same, its reads waiting out the writes (the busy timeout).
    QString why;
    if (!useWriteAheadLog(own, &why)) {
        std::fprintf(stdout,
                     "wnmplinz-server: %s queda sin diario WAL (%s): las lecturas esperarán a "
                     "las escrituras\n",
                     settings_.sqliteFile.toLocal8Bit().constData(), why.toLocal8Bit().constData());
        std::fflush(stdout);
    }
    return true;
}

QString PayrollConnection::failureText(const QSqlError& error) const {
    if (!postgres()) {
        // SQLITE_IOERR, SQLITE_CORRUPT, SQLITE_CANTOPEN, SQLITE_NOTADB.
        const int code = error.nativeErrorCode().toInt() & 0xff;
        if (code == SQLITE_IOERR || code == SQLITE_CORRUPT || code == SQLITE_CANTOPEN ||
            code == SQLITE_NOTADB) {
            return QStringLiteral("La base de datos %1 está dañada o no se puede leer: %2")
                .arg(QFileInfo(settings_.sqliteFile).absoluteFilePath(), error.text());
        }
    }
    return error.text();
}

bool PayrollConnection::checkPostgres(QString* error) {
    // A malformed text must not fall back on libpq's defaults and reach
    // another database.
    for (const QString* text : {&settings_.pgConnection, &settings_.pgOwnConnection}) {
        // An empty text passes this loop; for the own connection the next test catches it.
        const PostgresConnInfo info = parsePostgresConnInfo(*text);
        if (!text->isEmpty() && !info.error.isEmpty()) {
            *error = QStringLiteral("No se pudo abrir la base de datos: %1").arg(info.error);
            return false;
        }
    }
    if (settings_.pgOwnConnection.trimmed().isEmpty()) {
        *error = QStringLiteral(
            "Falta WNMPLINZ_PG_OWN (--pg-own): la conexión del rol que lee las tablas propias "
            "del servidor (usuarios, derechos, notas, salidas); WNMPLINZ_PG es sólo el rol de "
            "lectura");
        return false;
    }
    QSqlDatabase own;
    if (!ownConnection(&own, error))
        return false;
    QSqlQuery users(own);
    // The role's name is fetched along with the count because roleProblems needs it below.
    if (!users.exec(QStringLiteral("SELECT current_user, COUNT(*) FROM ZX_USUAR")) ||
        !users.next()) {
        *error = QStringLiteral(
                     "El rol de WNMPLINZ_PG_OWN no lee las tablas propias del "
                     "servidor (esquema zx): %1")
                     .arg(users.lastError().text());
        return false;
    }
    const QString ownRole = users.value(0).toString();
    users.finish();
    // The reader made here stays with this thread, and runRead goes on using it.
    ThreadConnections& c = connectionsOf(id_);
    if (!c.pg)
        c.pg = std::make_unique<PgReader>(settings_.pgConnection, settings_.statementTimeoutSeconds,
                                          settings_.maxResultBytes());
    QByteArray body;
    if (!c.pg->run(QStringLiteral("SELECT COUNT(*) FROM GN_EMPRE"), {}, &body, error)) {
        *error = QStringLiteral(
                     "La base de datos %1 no es una nómina legible por el rol de "
                     "lectura: %2")
                     .arg(pgDatabase_, *error);
        return false;
    }
    QStringList problems;
    // A false return means that the role could not be examined; problems found are listed and
    // refused separately below.
    if (!c.pg->roleProblems(ownRole, &problems, error))
        return false;
    if (!problems.isEmpty()) {
        *error = QStringLiteral(
                     "El rol de lectura de WNMPLINZ_PG no sirve para atender "
                     "proveedores: %1. Debe tener sólo SELECT sobre las tablas de "
                     "nómina (vea server/README.md)")
                     .arg(problems.join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

bool PayrollConnection::sqliteRead(QSqlDatabase* out, QString* error) {
    ThreadConnections& c = connectionsOf(id_);
    if (reuse(c.readName, out))
        return true;
    // The cached queries belong to the connection that is gone and must not serve the new one.
    c.reads.clear();
    const QString name = newConnectionName("ro");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(settings_.sqliteFile);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!openOrFail(db, name, error))
        return false;
    QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = ON"));
    sqlite3* handle = sqliteHandle(db);
    // Without the handle neither the authorizer nor the time limit can be installed, so the
    // connection is given up.
    if (!handle) {
        *error = QStringLiteral("El controlador de SQLite no da su conexión");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    // Turns off extension loading, then blocks SQL that could corrupt the file, stops views and
    // other schema parts from using functions not marked harmless, and allows no attached
    // databases.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(handle, sqliteReadAuthorizer, nullptr);
    // The clock is looked at about every 4000 virtual machine instructions, so a statement can run
    // slightly past its deadline.
    sqlite3_progress_handler(handle, 4000, sqliteProgress, &c.limit);
    // Stored only once the setup is complete; an earlier return leaves the name empty, and the
    // next call starts afresh.
    c.readName = name;
    *out = db;
    return true;
}

// Opens the connection to the server's own tables, without the reader's restrictions. Statements
// meant for runRead do not pass through it.
bool PayrollConnection::ownConnection(QSqlDatabase* out, QString* error) {
    ThreadConnections& c = connectionsOf(id_);
    if (reuse(c.ownName, out))
        return true;
    const QString name = newConnectionName("own");
    QSqlDatabase db;
    if (postgres()) {
        const PostgresConnInfo info = parsePostgresConnInfo(settings_.pgOwnConnection);
        // Tested before addDatabase, so there is no connection to remove on this return.
        if (!info.error.isEmpty()) {
            *error = QStringLiteral("No se pudo abrir la base de datos: %1").arg(info.error);
            return false;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        configurePostgres(db, info);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(settings_.sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!openOrFail(db, name, error))
        return false;
    if (postgres()) {
        // Bound date-times travel with a zone; the session must share the
        // process's zone so that wall-clock values come back unchanged.
        QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId()).remove('\'');
        if (zone.isEmpty())
            zone = QStringLiteral("UTC");
        QSqlQuery setup(db);
        // SET takes no bound values, so the zone is placed between quotes; that is why quotes were
        // removed from it above.
        setup.exec(QStringLiteral("SET TIME ZONE '%1'").arg(zone));
        // Lets unqualified names such as ZX_USUAR be found in the schema zx before public.
        setup.exec(QStringLiteral("SET search_path TO zx, public"));
    }
    c.ownName = name;
    *out = db;
    return true;
}

// Runs one statement and writes its rows to body. On false, error holds the reason.
bool PayrollConnection::runRead(const PreparedStatement& statement, const QList<QVariant>& values,
                                QByteArray* body, QString* error) {
    ThreadConnections& c = connectionsOf(id_);
    if (postgres()) {
        if (!c.pg) {
            c.pg = std::make_unique<PgReader>(settings_.pgConnection,
                                              settings_.statementTimeoutSeconds,
                                              settings_.maxResultBytes());
        }
        return c.pg->run(statement.numberedText, values, body, error);
    }
    QSqlDatabase db;
    if (!sqliteRead(&db, error))
        return false;
    constexpr int kCachedReads = 64;
    auto& reads = c.reads;
    // The key is the text without its values, so a repeated statement is only bound again, not
    // prepared again.
    std::shared_ptr<QSqlQuery> cached = reads.value(statement.text);
    bool ok = false;
    if (!cached) {
        auto q = std::make_shared<QSqlQuery>(db);
        // Keeps Qt from holding rows already read in memory; it has to be set before the query
        // runs.
        q->setForwardOnly(true);
        if (!q->prepare(statement.text)) {
            *error = failureText(q->lastError());
        } else {
            // At 64 statements the whole cache is emptied, not just its oldest entry; the new
            // query then becomes the first of the next round.
            if (reads.size() >= kCachedReads)
                reads.clear();
            reads.insert(statement.text, q);
            cached = q;
        }
    }
    if (cached) {
        QSqlQuery& q = *cached;
        for (int i = 0; i < values.size(); ++i) {
            q.bindValue(i, values[i]);
        }
        // The limit is shared by this thread's statements, so the flag of an earlier timeout must
        // be cleared first.
        c.limit.expired = false;
        // Covers exec and writeResult together, because SQLite computes further rows while they
        // are being fetched.
        c.limit.deadline = Clock::now() + std::chrono::seconds(settings_.statementTimeoutSeconds);
        if (!q.exec()) {
            *error = failureText(q.lastError());
        } else {
            ok = writeResult(q, false, settings_.maxResultBytes(), body, error);
            // A failure without a query error, such as a result over the size limit, keeps the
            // message from writeResult.
            if (!ok && q.lastError().isValid())
                *error = failureText(q.lastError());
        }
        // Ends SQLite's read transaction; the statement stays prepared.
        q.finish();
        // Lifts the limit again; a deadline left in the past would interrupt the next statement
        // run outside this method, such as those of check.
        c.limit.deadline = Clock::time_point::max();
        // Takes precedence over the result so far and replaces SQLite's plain interruption text
        // with the timeout message.
        if (c.limit.expired) {
            ok = false;
            *error = statementTimeoutMessage(settings_.statementTimeoutSeconds);
        }
    }
    // A failed statement leaves the cache and is prepared anew next time; if it never got in, this
    // does nothing.
    if (!ok)
        reads.remove(statement.text);
    return ok;
}

}  // namespace zx::server
