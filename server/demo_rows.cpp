/*
 * Supplies repeatable pseudo-random numbers and timestamp texts, and loads rows into one table at
 * a time. The TableWriter constructor picks the write route from the type of the driver's handle:
 * a prepared statement on SQLite, COPY on PostgreSQL, otherwise multi-row inserts through QtSql.
 * From then on add() checks and pads each row and hands it to that route. The SQLite route writes
 * at once while the other two buffer, so finish() has to follow the last row. Failures are thrown
 * as SeedFailure.
 */
#include "server/demo_rows.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>

namespace zx::server::seeding {

// The sequence depends on the seed and the number of calls alone, so adding or dropping one draw
// shifts all the values after it.
std::uint64_t DemoRandom::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

QString stamp(const QDate& d, int hour, int minute) {
    // Few distinct values, many rows: keep them, and the rows share the text.
    thread_local QHash<qint64, QString> made;
    // The key counts minutes from Julian day 0 and is unique while hour stays in 0..23 and minute
    // in 0..59: 09:30 adds 570 to the day's base, but 24:00 would share its key with 00:00 of the
    // next day. The cache is per thread, so it needs no lock.
    const qint64 key = d.toJulianDay() * 1440 + hour * 60 + minute;
    auto found = made.constFind(key);
    if (found != made.constEnd()) {
        return *found;
    }
    const QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:00.000", d.year(), d.month(),
                                           d.day(), hour, minute);
    made.insert(key, text);
    return text;
}

// A range of one or less yields 0 without drawing, which leaves the sequence where it was.
int DemoRandom::below(int n) {
    return n <= 1 ? 0 : int(next() % std::uint64_t(n));
}

int DemoRandom::between(int low, int high) {
    return low + below(high - low + 1);
}

bool DemoRandom::percent(int p) {
    return below(100) < p;
}

// Columns are looked up in the schema first, so a misspelt name fails before a row is written.
// defs_ keeps the order of columns_, because add() pairs values with both by index.
TableWriter::TableWriter(QSqlDatabase& db, const char* table, const QStringList& columns)
    : db_(db), table_(QString::fromLatin1(table)), columns_(columns) {
    for (const QString& c : columns_) {
        const ColumnDef* def = columnType(table_, c);
        if (!def) {
            throw SeedFailure(QStringLiteral("%1.%2 no está en el esquema").arg(table_, c));
        }
        defs_.push_back(def);
    }
    const QVariant handle = db_.driver()->handle();
    // The variant holds the connection pointer itself, so data() is a pointer to a pointer and
    // needs one more dereference. The connection is borrowed from the driver and is not closed
    // here.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite_ = *static_cast<sqlite3* const*>(handle.data());
    } else if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
                                    qstrcmp(handle.typeName(), "pg_conn*") == 0)) {
        postgres_ = *static_cast<PGconn* const*>(handle.data());
        return;
    }
    if (sqlite_) {
        const QByteArray text = insertText(1).toUtf8();
        if (sqlite3_prepare_v2(sqlite_, text.constData(), int(text.size()), &statement_, nullptr) !=
            SQLITE_OK) {
            throw SeedFailure(table_ + QStringLiteral(": ") +
                              QString::fromUtf8(sqlite3_errmsg(sqlite_)));
        }
        return;
    }
    // Each statement is a round trip on PostgreSQL: many rows per statement.
    rowsPerStatement_ = std::max(1, std::min(500, 20000 / int(columns_.size())));
    // With 7 columns, 20000 / 7 is 2857, capped at 500 rows or 3500 values; with 100 columns it is
    // 200 rows or 20000 values.
    pending_.reserve(std::size_t(rowsPerStatement_) * std::size_t(columns_.size()));
}

// Frees the statement when an exception kept finish() from running. Rows still buffered are
// dropped here, not written.
TableWriter::~TableWriter() {
    if (statement_) {
        sqlite3_finalize(statement_);
    }
}

// Every column is bound again for each row, nulls included, because SQLite keeps old bindings
// across a reset. Its parameters count from 1, hence i + 1.
void TableWriter::writeNative(const QVariantList& row) {
    for (int i = 0; i < row.size(); ++i) {
        const QVariant& v = row[i];
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(statement_, i + 1);
        } else {
            switch (v.metaType().id()) {
                case QMetaType::Int:
                case QMetaType::Bool:
                case QMetaType::Short:
                case QMetaType::LongLong:
                    rc = sqlite3_bind_int64(statement_, i + 1, v.toLongLong());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(statement_, i + 1, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray bytes = v.toByteArray();
                    // bytes is destroyed at the end of this case, before the step runs, so SQLite
                    // has to take its own copy.
                    rc = sqlite3_bind_blob(statement_, i + 1, bytes.constData(), int(bytes.size()),
                                           SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    // UTF-8, the database's own encoding: no conversion inside.
                    const QByteArray text = v.toString().toUtf8();
                    rc = sqlite3_bind_text(statement_, i + 1, text.constData(), int(text.size()),
                                           SQLITE_TRANSIENT);
                    break;
                }
            }
        }
        if (rc != SQLITE_OK) {
            throw SeedFailure(table_ + QStringLiteral(": ") +
                              QString::fromUtf8(sqlite3_errmsg(sqlite_)));
        }
    }
    const int rc = sqlite3_step(statement_);
    sqlite3_reset(statement_);
    if (rc != SQLITE_DONE) {
        throw SeedFailure(table_ + QStringLiteral(": ") +
                          QString::fromUtf8(sqlite3_errmsg(sqlite_)));
    }
    ++rows_;
}

// Columns a and b with rowCount 2 give (a,b) values (?,?),(?,?). Placeholders run row by row, the
// order in which add() fills pending_.
QString TableWriter::insertText(int rowCount) const {
    QString one = QStringLiteral("(");
    for (int i = 0; i < columns_.size(); ++i) {
        one += i ? QStringLiteral(",?") : QStringLiteral("?");
    }
    one += QLatin1Char(')');
    QStringList rows;
    for (int i = 0; i < rowCount; ++i) {
        rows << one;
    }
    return QStringLiteral("insert into %1 (%2) values %3")
        .arg(qualifiedName(table_.toLatin1().constData(), dialectOf(db_)),
             columns_.join(QLatin1Char(',')), rows.join(QLatin1Char(',')));
}

void TableWriter::add(const QVariantList& row) {
    if (row.size() != columns_.size()) {
        throw SeedFailure(QStringLiteral("%1: %2 valores para %3 columnas")
                              .arg(table_)
                              .arg(row.size())
                              .arg(columns_.size()));
    }
    QVariantList checked;
    QVariantList* out = nullptr;
    if (sqlite_ || postgres_) {
        checked.reserve(row.size());
        out = &checked;
    }
    for (int i = 0; i < row.size(); ++i) {
        const ColumnDef* def = defs_[std::size_t(i)];
        QVariant value = row[i];
        // Nulls pass untouched. Anything else bound for a text column becomes a string, numbers
        // too, and one that is too long fails rather than being cut. In a Fixed column of size 3,
        // "S" gains two trailing blanks.
        if (!value.isNull() && (def->kind == ColumnKind::Text || def->kind == ColumnKind::Fixed)) {
            QString text = value.toString();
            if (text.size() > def->size) {
                throw SeedFailure(QStringLiteral("%1.%2: \"%3\" excede %4 caracteres")
                                      .arg(table_, QString::fromLatin1(def->name), text)
                                      .arg(def->size));
            }
            if (def->kind == ColumnKind::Fixed) {
                text = text.leftJustified(def->size, QLatin1Char(' '));
            }
            value = text;
        }
        if (out) {
            out->push_back(value);
        } else {
            pending_.push_back(value);
        }
    }
    if (postgres_) {
        appendCopy(checked);
        return;
    }
    if (out) {
        writeNative(checked);
        return;
    }
    if (int(pending_.size()) >= rowsPerStatement_ * int(columns_.size())) {
        flush();
    }
}

void TableWriter::flush() {
    if (pending_.empty()) {
        return;
    }
    const int rowCount = int(pending_.size()) / int(columns_.size());
    QSqlQuery* query = nullptr;
    std::unique_ptr<QSqlQuery> partial;
    // Full batches share one statement, prepared at the first of them. A shorter remainder needs
    // fewer placeholders, so it gets a statement that lives for this call.
    if (rowCount == rowsPerStatement_) {
        if (!full_) {
            full_ = std::make_unique<QSqlQuery>(db_);
            if (!full_->prepare(insertText(rowCount))) {
                throw SeedFailure(table_ + QStringLiteral(": ") + full_->lastError().text());
            }
        }
        query = full_.get();
    } else {
        partial = std::make_unique<QSqlQuery>(db_);
        if (!partial->prepare(insertText(rowCount))) {
            throw SeedFailure(table_ + QStringLiteral(": ") + partial->lastError().text());
        }
        query = partial.get();
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        query->bindValue(int(i), pending_[i]);
    }
    if (!query->exec()) {
        throw SeedFailure(table_ + QStringLiteral(": ") + query->lastError().text());
    }
    rows_ += rowCount;
    pending_.clear();
}

// One line of COPY's text format: tab-separated, \N for NULL, backslash
// escapes, bytea in hex.
void TableWriter::appendCopy(const QVariantList& row) {
    for (int i = 0; i < row.size(); ++i) {
        if (i) {
            copy_ += '\t';
        }
        const QVariant& v = row[i];
        if (v.isNull()) {
            copy_ += "\\N";
            continue;
        }
        switch (v.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::Bool:
            case QMetaType::Short:
            case QMetaType::LongLong:
                copy_ += QByteArray::number(v.toLongLong());
                break;
            case QMetaType::Double:
                copy_ += QByteArray::number(v.toDouble(), 'g', 17);
                break;
            case QMetaType::QByteArray:
                // Two backslashes go into the stream because COPY strips one: the bytes 01 ff are
                // sent as \\x01ff and reach the column as \x01ff.
                copy_ += "\\\\x" + v.toByteArray().toHex();
                break;
            default:
                for (char ch : v.toString().toUtf8()) {
                    switch (ch) {
                        case '\\':
                            // Without the doubling, a text consisting of \N would be loaded as
                            // NULL.
                            copy_ += "\\\\";
                            break;
                        case '\t':
                            copy_ += "\\t";
                            break;
                        case '\n':
                            copy_ += "\\n";
                            break;
                        case '\r':
                            copy_ += "\\r";
                            break;
                        default:
                            copy_ += ch;
                    }
                }
        }
    }
    copy_ += '\n';
    ++rows_;
    // Tested after the line is complete, so a chunk ends on a row boundary, possibly a little past
    // 8388608 bytes.
    if (copy_.size() > (8 << 20)) {
        flushCopy();
    }
}

void TableWriter::flushCopy() {
    if (copy_.isEmpty()) {
        return;
    }
    const QByteArray command =
        QStringLiteral("copy %1 (%2) from stdin")
            .arg(qualifiedName(table_.toLatin1().constData(), Dialect::PostgreSQL),
                 columns_.join(QLatin1Char(',')))
            .toUtf8();
    PGresult* started = PQexec(postgres_, command.constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    bool ok = copying && PQputCopyData(postgres_, copy_.constData(), int(copy_.size())) == 1;
    if (copying) {
        // The COPY is ended even when sending failed, and a text instead of null makes the server
        // abandon it. ok stands last so that an earlier failure cannot skip the call.
        ok = PQputCopyEnd(postgres_, ok ? nullptr : "seeding failed") == 1 && ok;
        // Results must be read until null before the connection accepts another command. Errors in
        // the rows themselves, such as a broken constraint, surface here.
        while (PGresult* result = PQgetResult(postgres_)) {
            ok = ok && PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
        }
    }
    copy_.clear();
    if (!ok) {
        throw SeedFailure(table_ + QStringLiteral(": ") +
                          QString::fromUtf8(PQerrorMessage(postgres_)).trimmed());
    }
}

// At most one of the two buffers holds rows; the other flush returns at once.
void TableWriter::finish() {
    if (postgres_) {
        flushCopy();
    }
    flush();
    full_.reset();
    if (statement_) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

}  // namespace zx::server::seeding
