#include "server/payroll_connection.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <QUuid>
#include <memory>

#include "server/database_open.h"
#include "server/result_writer.h"

namespace zx::server {

namespace {

// Removes this thread's connections when the thread ends.
struct ThreadConnections {
    QString readName;
    QString writeName;
    // Prepared reads of the read connection by statement text: the module
    // sends the same few statements over and over.
    QHash<QString, std::shared_ptr<QSqlQuery>> reads;
    ~ThreadConnections() {
        reads.clear();
        for (const QString& name : {readName, writeName}) {
            if (!name.isEmpty()) {
                QSqlDatabase::database(name, false).close();
                QSqlDatabase::removeDatabase(name);
            }
        }
    }
};

thread_local ThreadConnections tlsConnections;

}  // namespace

PayrollConnection::PayrollConnection(const ServerSettings& settings) : settings_(settings) {
    if (postgres()) {
        const PostgresConnInfo info = parsePostgresConnInfo(settings_.pgConnection);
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

QString PayrollConnection::databaseServer() const {
    return postgres() ? pgHost_ : QFileInfo(settings_.sqliteFile).absolutePath();
}

bool PayrollConnection::check(QString* error) {
    if (!postgres()) {
        const QFileInfo file(settings_.sqliteFile);
        if (!file.exists() || !file.isFile()) {
            *error = QStringLiteral("La base de datos %1 no existe (créela con wnmplinz-seed)")
                         .arg(file.absoluteFilePath());
            return false;
        }
    }
    QSqlDatabase db;
    if (!readConnection(&db, error))
        return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM GN_EMPRE"))) {
        *error = QStringLiteral("La base de datos %1 no es una nómina: %2")
                     .arg(postgres() ? pgDatabase_ : settings_.sqliteFile, q.lastError().text());
        return false;
    }
    return true;
}

bool PayrollConnection::readConnection(QSqlDatabase* out, QString* error) {
    return open(false, out, error);
}

bool PayrollConnection::writeConnection(QSqlDatabase* out, QString* error) {
    return open(true, out, error);
}

bool PayrollConnection::open(bool writable, QSqlDatabase* out, QString* error) {
    QString& name = writable ? tlsConnections.writeName : tlsConnections.readName;
    if (!name.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) {
            *out = db;
            return true;
        }
        if (!writable)
            tlsConnections.reads.clear();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
    const QString newName = QStringLiteral("zx-%1-%2")
                                .arg(writable ? "rw" : "ro")
                                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QSqlDatabase db;
    if (postgres()) {
        // A malformed text must not fall back on libpq's defaults and reach
        // another database.
        const PostgresConnInfo info = parsePostgresConnInfo(settings_.pgConnection);
        if (!info.error.isEmpty()) {
            *error = QStringLiteral("No se pudo abrir la base de datos: %1").arg(info.error);
            return false;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), newName);
        configurePostgres(db, info);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), newName);
        db.setDatabaseName(settings_.sqliteFile);
        db.setConnectOptions(
            writable ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000")
                     : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open()) {
        *error = QStringLiteral("No se pudo abrir la base de datos: %1").arg(db.lastError().text());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(newName);
        return false;
    }
    QSqlQuery setup(db);
    if (postgres()) {
        // Bound date-times travel with a zone; the session must share the
        // process's zone so that wall-clock values come back unchanged.
        QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId()).remove('\'');
        if (zone.isEmpty())
            zone = QStringLiteral("UTC");
        setup.exec(QStringLiteral("SET TIME ZONE '%1'").arg(zone));
        if (!writable) {
            setup.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
        }
    } else if (!writable) {
        setup.exec(QStringLiteral("PRAGMA query_only = ON"));
    }
    name = newName;
    *out = db;
    return true;
}

bool PayrollConnection::runRead(const PreparedStatement& statement, const QList<QVariant>& values,
                                QByteArray* body, QString* error) {
    QSqlDatabase db;
    if (!readConnection(&db, error))
        return false;
    const bool pg = postgres();
    if (pg) {
        if (!db.transaction()) {
            *error = db.lastError().text();
            return false;
        }
        QSqlQuery readOnly(db);
        if (!readOnly.exec(QStringLiteral("SET TRANSACTION READ ONLY"))) {
            *error = readOnly.lastError().text();
            db.rollback();
            return false;
        }
    }
    constexpr int kCachedReads = 64;
    auto& reads = tlsConnections.reads;
    std::shared_ptr<QSqlQuery> cached = reads.value(statement.text);
    bool ok = false;
    if (!cached) {
        auto q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(statement.text)) {
            *error = q->lastError().text();
        } else {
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
        if (!q.exec()) {
            *error = q.lastError().text();
        } else {
            ok = writeResult(q, pg, body, error);
            // Ends SQLite's read transaction; the statement stays prepared.
            q.finish();
        }
    }
    // Roll back before a failed statement is freed: an aborted transaction
    // refuses even that.
    if (pg)
        db.rollback();
    if (!ok)
        reads.remove(statement.text);
    return ok;
}

}  // namespace zx::server
