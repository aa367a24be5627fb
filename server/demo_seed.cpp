/*
 * Creates the payroll schema and fills it with demonstration data on SQLite or PostgreSQL.
 * seedSqliteFile() and seedPostgres() go through seedThrough(), which opens a connection under a
 * unique name and hands it to seedDemoPayroll(). That function checks the options, initialises
 * libsodium for the password hashes, then drops, creates, fills, indexes and grants inside one
 * transaction. Helpers raise SeedFailure, which it turns into a SeedResult after the rollback.
 */
#include "server/demo_seed.h"

#include <sodium.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <future>

#include "server/database_open.h"
#include "server/demo_rows.h"

namespace zx::server {

using seeding::SeedContext;
using seeding::SeedFailure;
using seeding::TableWriter;

QString to_string(SeedError error) {
    switch (error) {
        case SeedError::None:
            return QStringLiteral("sin error");
        case SeedError::BadOptions:
            return QStringLiteral("opciones inválidas");
        case SeedError::CannotOpen:
            return QStringLiteral("no se pudo abrir la base de datos");
        case SeedError::NotEmpty:
            return QStringLiteral("la base de datos no está vacía");
        case SeedError::Database:
            return QStringLiteral("error de la base de datos");
    }
    return {};
}

namespace {

SeedResult failure(SeedError error, const QString& message) {
    SeedResult r;
    r.error = error;
    r.message = message;
    return r;
}

// The result is libsodium's self-describing text with a fresh salt in each call, so one shared
// password still gives every user a different string. Runs on worker threads, where the future
// carries an exception over to get().
QString hashPassword(const QString& password) {
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), std::size_t(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw SeedFailure(QStringLiteral("no hay memoria para calcular la clave"));
    }
    return QString::fromLatin1(hash);
}

// A scoped transaction: rolled back unless committed.
class Transaction {
  public:
    explicit Transaction(QSqlDatabase& db) : db_(db) {
        if (!db_.transaction()) {
            throw SeedFailure(db_.lastError().text());
        }
    }
    // Also runs during unwinding and after a failed commit, since done_ is set only once the
    // commit has succeeded.
    ~Transaction() {
        if (!done_) {
            db_.rollback();
        }
    }
    void commit() {
        if (!db_.commit()) {
            throw SeedFailure(db_.lastError().text());
        }
        done_ = true;
    }

  private:
    QSqlDatabase& db_;
    bool done_ = false;
};

// Stops at the first failure and leaves undoing the earlier statements to the caller's
// transaction.
void runStatements(QSqlDatabase& db, const QStringList& statements) {
    QSqlQuery q(db);
    for (const QString& statement : statements) {
        if (!q.exec(statement)) {
            throw SeedFailure(statement + QStringLiteral(": ") + q.lastError().text());
        }
    }
}

// Opens a private connection, runs the seeding and removes the connection.
template <typename Open>
SeedResult seedThrough(Open open, const SeedOptions& options) {
    const QString name = QStringLiteral("zx-seed-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    // A failed open returns without removeDatabase(), so the callable must itself drop a
    // connection it has registered.
    if (!open(name, &error)) {
        return failure(SeedError::CannotOpen, error);
    }
    SeedResult result;
    {
        // Every QSqlDatabase copy has to be gone before removeDatabase(), hence the inner block.
        // Passing false avoids reopening the connection; seedDemoPayroll() reports a closed one.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        result = seedDemoPayroll(db, options);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

}  // namespace

namespace seeding {

void seedUsers(SeedContext& c) {
    struct User {
        const char* code;
        const char* name;
        const char* type;
        bool blocked;
        bool throughMenu;
        std::vector<int> companies;
        const char* right;  // nullptr: no row
    };
    const std::vector<User> users = {
        {"ADMIN", "ADMINISTRADOR DEL SISTEMA", "A", false, false, {1, 2}, "S"},
        {"CLERK", "AUXILIAR DE NÓMINA", "C", false, false, {1, 2}, "S"},
        {"NORIGHT", "USUARIO SIN PERMISO", "C", false, false, {1}, "N"},
        {"BLOCKED", "USUARIO BLOQUEADO", "C", true, false, {1}, "S"},
        {"NOCOMP", "USUARIO SIN EMPRESAS", "C", false, false, {}, "S"},
        {"DIRECT", "DIRECTOR DE TALENTO HUMANO", "D", false, false, {2}, nullptr},
        {"MENUONLY", "USUARIO DESDE EL MENÚ", "C", false, true, {1}, "S"},
    };
    // Each hash costs tens of milliseconds by design; work them out together.
    std::vector<std::future<QString>> hashes;
    for (std::size_t i = 0; i < users.size(); ++i) {
        hashes.push_back(std::async(std::launch::async, hashPassword, c.password));
    }
    TableWriter u(
        c.db, "ZX_USUAR",
        {"cod_usua", "nom_usua", "cla_usua", "tip_usua", "blo_usua", "men_bloq", "ing_menu"});
    TableWriter e(c.db, "ZX_USEMP", {"cod_usua", "cod_empr"});
    TableWriter r(c.db, "ZX_DEREC", {"cod_usua", "cod_prog", "acc_prog"});
    for (std::size_t i = 0; i < users.size(); ++i) {
        const User& user = users[i];
        // hashes runs parallel to users. get() waits for the hash and rethrows here what
        // hashPassword() threw, so the failure reaches the catch in seedDemoPayroll().
        u.add({user.code, QString::fromUtf8(user.name), hashes[i].get(), user.type,
               user.blocked ? "S" : "N",
               user.blocked ? QVariant(QString::fromUtf8(demo::kBlockedMessage)) : QVariant(),
               user.throughMenu ? "S" : "N"});
        for (int company : user.companies) {
            e.add({user.code, company});
        }
        // There are three cases: "S", "N" and no row at all, as for DIRECT. NOCOMP likewise ends
        // up without a company row.
        if (user.right) {
            r.add({user.code, demo::kModule, user.right});
        }
    }
    // A right on another of the suite's programs does not open this one.
    r.add({"NORIGHT", demo::kOtherModule, "S"});
    // On the buffering routes the rows go out here, users ahead of the rows that carry their
    // codes.
    u.finish();
    e.finish();
    r.finish();

    TableWriter n(c.db, "ZX_NOTAS", {"rmt_nota", "nom_form", "cod_usua", "tex_nota", "fec_nota"});
    n.add({1, "FrmNmPlinz", "ADMIN",
           QString::fromUtf8("Revisar los descuentos de libranza antes del cierre del mes."),
           stamp(c.month, 9, 30)});
    n.add({2, "FrmNmLiqui", QVariant(), QString::fromUtf8("Liquidación de prima en junio."),
           stamp(c.month, 10, 0)});
    n.finish();
}

}  // namespace seeding

QStringList readerRoleStatements(const QString& role) {
    // An identifier cannot be bound as a parameter, so it is quoted by hand: the role a"b becomes
    // "a""b". Quoting also keeps its letter case.
    const QString quoted = QLatin1Char('"') + QString(role).replace('"', "\"\"") + QLatin1Char('"');
    QStringList statements;
    statements
        << QStringLiteral("revoke all on schema %1 from public").arg(QLatin1String(kServerSchema))
        << QStringLiteral("grant usage on schema public to %1").arg(quoted);
    for (const TableDef& t : payrollTables()) {
        // Tables for which isServerTable() holds get no grant. Any other table added to
        // payrollTables() becomes readable to the role.
        if (!isServerTable(t)) {
            statements << QStringLiteral("grant select on %1 to %2")
                              .arg(QString::fromLatin1(t.name), quoted);
        }
    }
    return statements;
}

SeedResult seedDemoPayroll(QSqlDatabase& db, const SeedOptions& options) {
    if (options.employees < demo::kFixedEmployees || options.employees > 200000) {
        return failure(SeedError::BadOptions,
                       QStringLiteral("el número de empleados debe estar entre %1 y 200000")
                           .arg(demo::kFixedEmployees));
    }
    if (options.password.isEmpty()) {
        return failure(SeedError::BadOptions,
                       QStringLiteral("la clave de los usuarios de demostración está vacía"));
    }
    // sodium_init() returns 1 when the library is already initialised, so only a negative value
    // means failure.
    if (sodium_init() < 0) {
        return failure(SeedError::Database, QStringLiteral("libsodium no pudo iniciarse"));
    }
    if (!db.isOpen()) {
        return failure(SeedError::CannotOpen, db.lastError().text());
    }
    if (!options.readerRole.isEmpty() && dialectOf(db) != Dialect::PostgreSQL) {
        return failure(SeedError::BadOptions,
                       QStringLiteral("el rol de lectura sólo se da en PostgreSQL"));
    }
    const bool hasTables = !db.tables().isEmpty();
    if (hasTables && !options.force) {
        return failure(SeedError::NotEmpty,
                       QStringLiteral("la base de datos ya tiene tablas; use --force para "
                                      "reemplazar las del esquema de nómina"));
    }
    SeedContext context;
    context.db = db;
    const QDate month = options.month.isValid() ? options.month : QDate::currentDate();
    // Whatever day is given, the first of its month is used: 2027-03-17 becomes 2027-03-01. An
    // invalid date has already been replaced by today.
    context.month = QDate(month.year(), month.month(), 1);
    context.employees = options.employees;
    context.password = options.password;
    // SQLite reads a negative cache_size as KiB, so 131072 means 128 MiB.
    if (dialectOf(db) == Dialect::SQLite) {
        // The whole payroll is written in one transaction; a cache that holds
        // the indexes keeps SQLite from spilling pages before the commit.
        QSqlQuery(db).exec(QStringLiteral("pragma cache_size = -131072"));
    }
    try {
        // Schema and rows in one transaction: a failure leaves the database
        // as it was.
        Transaction transaction(db);
        // Tables found at this point imply force, as the check above returned otherwise. The drops
        // must precede the creates in the list.
        QStringList ddl = hasTables ? dropStatements(db) : QStringList();
        ddl += createTableStatements(dialectOf(db));
        runStatements(db, ddl);
        seeding::seedCompanies(context);
        seeding::seedEmployees(context);
        seeding::seedUsers(context);
        // Indexes built once over the loaded rows cost less than kept up row
        // by row.
        runStatements(db, createIndexStatements(dialectOf(db)));
        // The grants name tables, so they follow their creation. Inside the transaction, a role
        // the server does not know undoes the whole seeding.
        if (!options.readerRole.isEmpty())
            runStatements(db, readerRoleStatements(options.readerRole));
        // Once this succeeds the data stands: the outcome of the analyze that follows is not
        // examined.
        transaction.commit();
        // Planner statistics, so the per-line balance sums are looked up by
        // contract rather than by walking the whole period.
        QSqlQuery(db).exec(QStringLiteral("analyze"));
    } catch (const SeedFailure& e) {
        // transaction has left its scope by now, so the rollback is already done.
        return failure(SeedError::Database, QString::fromStdString(e.what()));
    }
    SeedResult result;
    result.employees = context.employees;
    result.contracts = context.contracts;
    result.movements = context.movements;
    return result;
}

SeedResult seedSqliteFile(const QString& path, const SeedOptions& options) {
    const QFileInfo info(path);
    // A zero-length file counts as empty and is used as it is. A directory or other non-file is
    // refused even with force.
    if (info.exists() && (!info.isFile() || info.size() > 0)) {
        if (!options.force || !info.isFile()) {
            return failure(SeedError::NotEmpty,
                           QStringLiteral("%1 ya existe y no está vacío; use --force para "
                                          "reemplazarlo")
                               .arg(path));
        }
        // The side files go together with the database, because SQLite would take leftovers beside
        // a new file of the same name for its own.
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")}) {
            QFile::remove(path + suffix);
        }
    }
    const bool existed = info.exists();
    SeedResult result = seedThrough(
        [&](const QString& name, QString* error) {
            if (!openSqlite(path, name, false, error))
                return false;
            bool ok = false;
            {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                // SQLite cannot switch to write-ahead logging inside a transaction, so this has to
                // happen before seedDemoPayroll() begins one.
                ok = useWriteAheadLog(db, error);
                if (!ok)
                    db.close();
            }
            if (!ok)
                QSqlDatabase::removeDatabase(name);
            return ok;
        },
        options);
    if (!result && !existed) {
        // Only a finished seeding leaves a database behind.
        QFile::remove(path);
    }
    return result;
}

// Nothing is deleted ahead of the seeding here: existing tables meet the force check and are
// dropped inside the transaction.
SeedResult seedPostgres(const QString& conninfo, const SeedOptions& options) {
    return seedThrough(
        [&](const QString& name, QString* error) { return openPostgres(conninfo, name, error); },
        options);
}

}  // namespace zx::server
