/*
 * Turns the rows of a database result into the JSON body of an open's answer, and refuses a body
 * that passes a byte limit. writeResult reads a Qt query, writePgResult a libpq result already in
 * memory. Both settle a wire type for each column, gather the cells in one flat vector, row after
 * row, and hand the two to writeCappedBody, where writeBody and appendCell produce the text. The
 * column type decides how a cell is written, so the types must be final before writeBody runs.
 * Dates and times travel as a count of days.
 */
#include "server/result_writer.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <cmath>
#include <vector>

#include "platform/data/field.h"
#include "platform/remote/wire_format.h"

namespace zx::server {

namespace {

// Subtracting this from a Julian day number makes 30 December 1899 day 0, so 1 January 1900,
// Julian day 2415021, becomes 2.
constexpr qint64 kJulianDayOfDateZero = 2415019;  // 30 December 1899

// What the answer says of one column. The type stays Unknown until a typing step recognises the
// column, and the fallbacks in writeResult and writePgResult test for just that value; size stays
// 0 where no length is declared.
struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
};

// The drivers' own libraries are already loaded by the Qt plug-ins; their
// column-type calls are looked up there, so no development headers are needed.
void* symbolOf(const char* library, const char* symbol) {
    // RTLD_NOLOAD finds the library only if the process already holds it and gives null otherwise,
    // which callers treat as having no declared types. The handle is not closed, so function
    // pointers taken from it stay valid.
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    return handle ? dlsym(handle, symbol) : nullptr;
}

// The driver's own handle is a pointer wrapped in a QVariant. constData() gives the address of
// that stored pointer, hence the extra dereference; on null the callers leave the columns Unknown.
void* handleOf(const QSqlQuery& query) {
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (!h.isValid() || !h.constData())
        return nullptr;
    return *static_cast<void* const*>(h.constData());
}

// Reads the first number inside the brackets: "varchar(30)" has them at positions 7 and 10, so the
// two characters from 8 on give 30. No brackets, or text that is not a number, gives 0.
int sizeIn(const QString& declared) {
    const qsizetype open = declared.indexOf('(');
    const qsizetype close = declared.indexOf(')', open);
    if (open < 0 || close < 0)
        return 0;
    return declared.mid(open + 1, close - open - 1).split(',').value(0).trimmed().toInt();
}

// The order of the tests counts: names beginning with "char" or "nchar" must be caught before the
// looser search for "char" anywhere, which takes in varchar, and "timestamp" before "time". A name
// that matches nothing leaves the column Unknown, to be typed by its values.
void typeFromDeclared(const QString& declaredRaw, Column& c) {
    const QString declared = declaredRaw.trimmed().toLower();
    if (declared.isEmpty())
        return;
    if (declared.startsWith("smallint")) {
        c.type = FieldType::SmallInt;
    } else if (declared.startsWith("bigint")) {
        c.type = FieldType::LargeInt;
    } else if (declared.startsWith("int")) {
        c.type = FieldType::Integer;
    } else if (declared.startsWith("double") || declared.startsWith("float") ||
               declared.startsWith("real") || declared.startsWith("numeric") ||
               declared.startsWith("decimal")) {
        c.type = FieldType::Float;
    } else if (declared.startsWith("char") || declared.startsWith("nchar")) {
        c.type = FieldType::FixedChar;
        c.size = sizeIn(declared);
    } else if (declared.contains("char") || declared.startsWith("text")) {
        c.type = FieldType::String;
        c.size = sizeIn(declared);
    } else if (declared.startsWith("timestamp") || declared.startsWith("datetime")) {
        c.type = FieldType::DateTime;
    } else if (declared == "date") {
        c.type = FieldType::Date;
    } else if (declared.startsWith("time")) {
        c.type = FieldType::Time;
    } else if (declared.startsWith("blob") || declared.startsWith("bytea")) {
        c.type = FieldType::Blob;
    } else if (declared.startsWith("bool")) {
        c.type = FieldType::Boolean;
    }
}

void typeSqliteColumns(const QSqlQuery& query, std::vector<Column>& columns) {
    using DeclType = const char* (*)(void*, int);
    // Looked up once and kept for the life of the process, null included, so the first call must
    // come when the driver is already loaded, as it is for an executed query.
    static const auto declType =
        reinterpret_cast<DeclType>(symbolOf("libsqlite3.so.0", "sqlite3_column_decltype"));
    void* stmt = handleOf(query);
    if (!declType || !stmt)
        return;
    for (size_t i = 0; i < columns.size(); ++i) {
        // SQLite gives null for an expression, so a column such as count(*) stays Unknown here and
        // writeResult types it from its values.
        if (const char* declared = declType(stmt, int(i))) {
            typeFromDeclared(QString::fromLatin1(declared), columns[i]);
        }
    }
}

// The wire type of a PostgreSQL column from its type and modifier.
void typePostgresColumn(unsigned type, int mod, Column& c) {
    // A type not listed leaves the column Unknown: writePgResult then makes it a String, while
    // writeResult looks at the values.
    switch (type) {
        case 21:
            c.type = FieldType::SmallInt;
            break;
        case 23:
            c.type = FieldType::Integer;
            break;
        case 20:
            c.type = FieldType::LargeInt;
            break;
        case 700:
        case 701:
        case 1700:
            c.type = FieldType::Float;
            break;
        case 1042:
            c.type = FieldType::FixedChar;
            // The modifier is four more than the declared length: 34 means 30 characters. Without
            // a declared length it is -1, which gives 0.
            c.size = mod > 4 ? mod - 4 : 0;
            break;
        case 1043:
            c.type = FieldType::String;
            c.size = mod > 4 ? mod - 4 : 0;
            break;
        case 25:
            c.type = FieldType::String;
            break;
        case 1114:
        case 1184:
            c.type = FieldType::DateTime;
            break;
        case 1082:
            c.type = FieldType::Date;
            break;
        case 1083:
            c.type = FieldType::Time;
            break;
        case 17:
            c.type = FieldType::Blob;
            break;
        case 16:
            c.type = FieldType::Boolean;
            break;
        default:
            break;
    }
}

void typePostgresColumns(const QSqlQuery& query, std::vector<Column>& columns) {
    using Ftype = unsigned (*)(const void*, int);
    using Fmod = int (*)(const void*, int);
    static const auto ftype = reinterpret_cast<Ftype>(symbolOf("libpq.so.5", "PQftype"));
    static const auto fmod = reinterpret_cast<Fmod>(symbolOf("libpq.so.5", "PQfmod"));
    void* res = handleOf(query);
    // If either function or the result handle is lacking, no column is typed here and writeResult
    // judges them all by their values.
    if (!ftype || !fmod || !res)
        return;
    for (size_t i = 0; i < columns.size(); ++i) {
        typePostgresColumn(ftype(res, int(i)), fmod(res, int(i)), columns[i]);
    }
}

// Types a column that has no declared type from one sample value; a kind of value not listed is
// sent as text.
FieldType typeOfValue(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Bool:
            return FieldType::Boolean;
        case QMetaType::Short:
            return FieldType::SmallInt;
        case QMetaType::Int:
        case QMetaType::UInt:
            return FieldType::Integer;
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            const qint64 n = v.toLongLong();
            // SQLite integers arrive as 64-bit values whatever their size, so the range decides:
            // 12 gives Integer, 3000000000 is above INT_MAX and gives LargeInt, which appendCell
            // writes in quotes.
            return n >= INT_MIN && n <= INT_MAX ? FieldType::Integer : FieldType::LargeInt;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return FieldType::Float;
        case QMetaType::QDateTime:
            return FieldType::DateTime;
        case QMetaType::QDate:
            return FieldType::Date;
        case QMetaType::QTime:
            return FieldType::Time;
        case QMetaType::QByteArray:
            return FieldType::Blob;
        default:
            return FieldType::String;
    }
}

// Whole days since day zero, with the time of day as a fraction: noon on 1 January 1900 is 2.5,
// and 06:00 on 29 December 1899 is -1 - 0.25 = -1.25.
double daysOf(const QDate& date, const QTime& time) {
    double days = double(date.toJulianDay() - kJulianDayOfDateZero);
    // An invalid time counts as midnight. The divisor is the number of milliseconds in a day.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before day zero the fraction still counts forward from midnight, as the
    // suite's date-times do.
    return days < 0 ? days - fraction : days + fraction;
}

// Reads exactly count ASCII digits, which the caller must know to be there. ok is only ever
// cleared, so one flag can gather the outcome of several calls, provided it starts as true.
int digits(const QChar* p, int count, bool* ok) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = p[i].unicode();
        if (c < '0' || c > '9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (c - '0');
    }
    return v;
}

// SQLite keeps date-times as ISO text "yyyy-MM-ddTHH:mm:ss.zzz".
bool daysOfText(const QString& text, double* out) {
    bool ok = true;
    const QChar* p = text.constData();
    // The length is tested first because p[4] and p[7] are read without a bounds check. Text in
    // this layout is cut by position; other text goes to Qt's ISO parser below.
    if (text.size() >= 10 && p[4] == '-' && p[7] == '-') {
        const QDate date(digits(p, 4, &ok), digits(p + 5, 2, &ok), digits(p + 8, 2, &ok));
        QTime time(0, 0);
        if (text.size() >= 19 && (p[10] == 'T' || p[10] == ' ')) {
            int msec = 0;
            if (text.size() >= 21 && p[19] == '.') {
                // PostgreSQL writes as many fraction digits as it needs.
                int places = 0;
                while (places < 3 && 20 + places < text.size() && p[20 + places].isDigit())
                    ++places;
                // Scales a short fraction to milliseconds: ".5" reads as 5 and two multiplications
                // make it 500. Digits after the third, and a zone offset after them, are not read.
                msec = digits(p + 20, places, &ok);
                for (int k = places; k < 3; ++k)
                    msec *= 10;
            }
            time =
                QTime(digits(p + 11, 2, &ok), digits(p + 14, 2, &ok), digits(p + 17, 2, &ok), msec);
        }
        // One check covers a non-digit in any part as well as impossible values such as 31
        // February; on failure the ISO parser still gets its turn.
        if (ok && date.isValid() && time.isValid()) {
            *out = daysOf(date, time);
            return true;
        }
    }
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return false;
    *out = daysOf(parsed.date(), parsed.time());
    return true;
}

// JSON has no NaN or infinity, so these become null. The shortest form that reads back as the same
// double is written, so 0.1 stays "0.1".
void appendNumber(QByteArray& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

// Writes the cell in the form its column's type calls for, converting the value where its own type
// differs. An SQL null is a bare null in every column.
void appendCell(QByteArray& out, const QVariant& v, FieldType type) {
    if (v.isNull()) {
        out += "null";
        return;
    }
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
            out += QByteArray::number(v.toLongLong());
            return;
        case FieldType::LargeInt:
            // Quoted because a JSON reader that holds numbers as doubles loses digits beyond 2^53.
            out += '"';
            out += QByteArray::number(v.toLongLong());
            out += '"';
            return;
        case FieldType::Boolean:
            out += v.toBool() ? "true" : "false";
            return;
        case FieldType::Float:
        case FieldType::Currency:
            appendNumber(out, v.toDouble());
            return;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime: {
            double days = 0;
            const int id = v.metaType().id();
            if (id == QMetaType::QDateTime) {
                // The local clock time is what gets counted, so a value held in UTC is shifted
                // first, which can move it to another day.
                const QDateTime dt = v.toDateTime().toLocalTime();
                days = daysOf(dt.date(), dt.time());
            } else if (id == QMetaType::QDate) {
                days = daysOf(v.toDate(), QTime());
            } else if (id == QMetaType::QTime) {
                days = v.toTime().msecsSinceStartOfDay() / 86400000.0;
            } else if (id == QMetaType::QString) {
                // Text that cannot be read as a date-time becomes null instead of failing the
                // whole answer.
                if (!daysOfText(v.toString(), &days)) {
                    out += "null";
                    return;
                }
            } else {
                // A plain number is taken to be a count of days already.
                days = v.toDouble();
            }
            appendNumber(out, days);
            return;
        }
        case FieldType::Blob:
        case FieldType::Graphic:
            out += '"';
            // Base64 holds no character that JSON needs escaped, so it goes in without
            // appendJsonString.
            out += v.toByteArray().toBase64();
            out += '"';
            return;
        default:
            appendJsonString(out, v.toString());
            return;
    }
}

// About what a cell takes in the answer, counted while the rows are read so
// that an endless result stops before it fills the memory.
qint64 cellSize(const QVariant& v) {
    // The 3 covers two quotes and a comma. Base64 makes four characters of three bytes, so a
    // 300-byte blob counts 3 + 400 = 403; other values count a flat 10.
    switch (v.metaType().id()) {
        case QMetaType::QString:
            return 3 + v.toString().size();
        case QMetaType::QByteArray:
            return 3 + v.toByteArray().size() * 4 / 3;
        default:
            return 10;
    }
}

QString tooLarge(qint64 maxBytes) {
    return QStringLiteral(
               "el resultado pasa del límite de %1 MB de una consulta (WNMPLINZ_MAX_RESULT_MB); "
               "acote la selección")
        .arg(maxBytes / (1024 * 1024));
}

// The open's answer: the columns, then the cells row by row.
void writeBody(const std::vector<Column>& columns, const std::vector<QVariant>& cells,
               QByteArray* body) {
    const size_t width = columns.size();
    // A result without columns has no rows to write, and dividing by its width of zero must be
    // avoided.
    const size_t rowCount = width ? cells.size() / width : 0;
    QByteArray& out = *body;
    out.clear();
    // Only a first guess that saves some reallocation; the buffer still grows as needed.
    out.reserve(qsizetype(64 + cells.size() * 8));
    out += "{\"ok\":true,\"columns\":[";
    for (size_t i = 0; i < width; ++i) {
        if (i)
            out += ',';
        out += "{\"name\":";
        appendJsonString(out, columns[i].name);
        out += ",\"type\":\"";
        out += wire::fieldTypeTag(columns[i].type).toLatin1();
        out += "\",\"size\":";
        out += QByteArray::number(columns[i].size);
        out += '}';
    }
    out += "],\"rows\":[";
    for (size_t r = 0; r < rowCount; ++r) {
        if (r)
            out += ',';
        out += '[';
        for (size_t i = 0; i < width; ++i) {
            if (i)
                out += ',';
            // Row r starts at r * width in the flat vector: with three columns, row 2, column 1 is
            // cell 7.
            appendCell(out, cells[r * width + i], columns[i].type);
        }
        out += ']';
    }
    out += "]}";
}

// A cell of a text-form libpq result as the value the driver would give.
QVariant pgCell(const PGresult* res, int row, int column, FieldType type) {
    // Nulls must be told apart here, since PQgetvalue returns an empty string for them too.
    if (PQgetisnull(res, row, column))
        return QVariant();
    const char* text = PQgetvalue(res, row, column);
    const int length = PQgetlength(res, row, column);
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
            // fromRawData points into the result without copying, which holds because the number
            // is read at once and the array is dropped.
            return QByteArray::fromRawData(text, length).toLongLong();
        case FieldType::Float: {
            bool ok = false;
            const double d = QByteArray::fromRawData(text, length).toDouble(&ok);
            // Text that does not parse as a number becomes NaN, which appendNumber writes as null.
            return ok ? d : std::nan("");
        }
        case FieldType::Boolean:
            return text[0] == 't';
        case FieldType::Time:
            // Only the first eight characters are used, so "08:15:30.25" is read as 08:15:30.
            return QTime::fromString(QString::fromLatin1(text, qMin(length, 8)),
                                     QStringLiteral("HH:mm:ss"));
        case FieldType::Blob: {
            size_t size = 0;
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            // The unescaped bytes belong to libpq, so they are copied before PQfreemem releases
            // them.
            const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
            PQfreemem(bytes);
            return out;
        }
        default:
            // Dates and date-times also leave here as text; appendCell turns them into days
            // through daysOfText.
            return QString::fromUtf8(text, length);
    }
}

// The answer, refused whole when it passes the limit: the estimate that
// stopped the read early may fall short of the text written.
bool writeCappedBody(const std::vector<Column>& columns, const std::vector<QVariant>& cells,
                     qint64 maxBytes, QByteArray* body, QString* error) {
    writeBody(columns, cells, body);
    // Measures the real text. A control character, for example, counts as one in the estimate but
    // takes six bytes once escaped. The body is emptied on refusal, so no oversized answer is left
    // with the caller.
    if (body->size() > maxBytes) {
        body->clear();
        *error = tooLarge(maxBytes);
        return false;
    }
    return true;
}

}  // namespace

void appendJsonString(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char ch : utf8) {
        // Without the unsigned conversion, UTF-8 bytes from 0x80 up could be negative, pass the
        // test for control characters and index hex out of range.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    out += '"';
}

// Declared types are asked for before the rows are read; columns still Unknown afterwards are
// typed from the cells, which is why the cells are kept until the end instead of being written as
// they come.
bool writeResult(QSqlQuery& query, bool postgres, qint64 maxBytes, QByteArray* body,
                 QString* error) {
    const QSqlRecord record = query.record();
    std::vector<Column> columns(size_t(record.count()));
    for (int i = 0; i < record.count(); ++i) {
        columns[size_t(i)].name = record.fieldName(i);
    }
    if (postgres) {
        typePostgresColumns(query, columns);
    } else {
        typeSqliteColumns(query, columns);
    }
    const size_t width = columns.size();
    std::vector<QVariant> cells;
    qint64 size = 0;
    while (query.next()) {
        for (size_t i = 0; i < width; ++i) {
            cells.push_back(query.value(int(i)));
            size += cellSize(cells.back());
        }
        // Tested after each row, so the cells held pass the limit by one row at most.
        if (size > maxBytes) {
            *error = tooLarge(maxBytes);
            return false;
        }
    }
    // next() returns false both at the end and on a failure; without this check a broken read
    // would pass for a complete, shorter result.
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    const size_t rowCount = width ? cells.size() / width : 0;
    for (size_t i = 0; i < width; ++i) {
        Column& c = columns[i];
        if (c.type != FieldType::Unknown)
            continue;
        // String stands if every value in the column is null; otherwise the first value that is
        // not null decides.
        c.type = FieldType::String;
        for (size_t r = 0; r < rowCount; ++r) {
            const QVariant& v = cells[r * width + i];
            if (!v.isNull()) {
                c.type = typeOfValue(v);
                break;
            }
        }
        // With no rows there is no sample, so the type the driver reports for the field is used.
        if (rowCount == 0)
            c.type = typeOfValue(QVariant(record.field(int(i)).metaType()));
    }

    return writeCappedBody(columns, cells, maxBytes, body, error);
}

// Reads the result without clearing it; releasing it remains the caller's task.
bool writePgResult(const pg_result* result, qint64 maxBytes, QByteArray* body, QString* error) {
    if (!result) {
        *error = QStringLiteral("Sin resultado de la base de datos");
        return false;
    }
    const int width = PQnfields(result);
    const int rows = PQntuples(result);
    std::vector<Column> columns(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) {
        Column& c = columns[size_t(i)];
        c.name = QString::fromUtf8(PQfname(result, i));
        typePostgresColumn(PQftype(result, i), PQfmod(result, i), c);
        if (c.type == FieldType::Unknown)
            c.type = FieldType::String;
    }
    qint64 size = 0;
    // The lengths are added up before any cell is built, so an oversized result costs no second
    // copy in memory. The loop ends at the first row that takes the sum past the limit.
    for (int r = 0; r < rows && size <= maxBytes; ++r) {
        for (int i = 0; i < width; ++i)
            size += 3 + PQgetlength(result, r, i);
    }
    if (size > maxBytes) {
        *error = tooLarge(maxBytes);
        return false;
    }
    std::vector<QVariant> cells;
    cells.reserve(size_t(width) * size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < width; ++i)
            cells.push_back(pgCell(result, r, i, columns[size_t(i)].type));
    }
    return writeCappedBody(columns, cells, maxBytes, body, error);
}

}  // namespace zx::server
