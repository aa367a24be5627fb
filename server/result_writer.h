#pragma once

#include <QByteArray>
#include <QSqlQuery>
#include <QString>

struct pg_result;

namespace zx::server {

// Reads every row of an executed query and writes the open's answer body in
// the wire format: column names, column types (the declared types of table
// columns; for computed columns the type of their values) and untyped cells.
// An answer that would pass maxBytes stops the reading with an error that
// names the limit.
bool writeResult(QSqlQuery& query, bool postgres, qint64 maxBytes, QByteArray* body,
                 QString* error);

// The same for a libpq result read in text form.
bool writePgResult(const pg_result* result, qint64 maxBytes, QByteArray* body, QString* error);

// Text of a JSON string, quotes included.
void appendJsonString(QByteArray& out, const QString& text);

}  // namespace zx::server
