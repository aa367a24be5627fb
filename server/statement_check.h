#pragma once

#include <QString>
#include <QStringList>

namespace zx::server {

// A client statement made ready for a read-only run: its ":NAME" parameters
// turned into positional "?" placeholders (outside literals, quoted names and
// comments), in the order they appear.
struct PreparedStatement {
    QString text;          // "?" placeholders (SQLite)
    QString numberedText;  // "$1", "$2", ... placeholders (PostgreSQL)
    QStringList parameterNames;
};

// Accepts exactly one SELECT (or WITH ... SELECT) statement, a trailing ";"
// allowed, that names none of the server's own tables (ZX_*); otherwise the
// Spanish reason in error. Never changes what the statement reads.
bool prepareReadStatement(const QString& statement, PreparedStatement* out, QString* error);

}  // namespace zx::server
