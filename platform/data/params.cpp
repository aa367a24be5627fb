/*
 * Holds statement parameters and finds their names in the SQL text. setFromStatement rebuilds the
 * list from namesInStatement, which answers from a small per-thread memory or has readNames scan
 * the text, and carries over what was already assigned to a name. Lookups go through findParam and
 * ignore letter case. Two free functions turn a statement's lines into command text and back.
 */
#include "platform/data/params.h"

#include <array>

#include "platform/runtime/exceptions.h"

namespace zx {

void Param::setAsString(const QString& v) {
    type_ = FieldType::String;
    value_ = Value(v);
}

void Param::setAsSmallInt(qint16 v) {
    // fromInt16 keeps the value typed as Int16, in step with the declared type; the int
    // constructor would make it Int32.
    type_ = FieldType::SmallInt;
    value_ = Value::fromInt16(v);
}

void Param::setAsInteger(qint32 v) {
    type_ = FieldType::Integer;
    value_ = Value(int(v));
}

void Param::setAsFloat(double v) {
    type_ = FieldType::Float;
    value_ = Value(v);
}

void Param::setAsDate(DateTime v) {
    type_ = FieldType::Date;
    value_ = Value(v);
}

void Param::setAsDateTime(DateTime v) {
    type_ = FieldType::DateTime;
    value_ = Value(v);
}

Param& ParamList::append(const Param& param) {
    items_.append(param);
    // The reference is to the list's own copy, not to the argument, and holds only until the list
    // next grows or is cleared.
    return items_.last();
}

Param* ParamList::findParam(const QString& name) {
    for (Param& p : items_) {
        // The first match wins, so the second entry of a name used twice is reached only by index
        // or iteration.
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) {
            return &p;
        }
    }
    return nullptr;
}

const Param* ParamList::findParam(const QString& name) const {
    return const_cast<ParamList*>(this)->findParam(name);
}

Param& ParamList::paramByName(const QString& name) {
    Param* p = findParam(name);
    if (!p) {
        throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    }
    return *p;
}

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

QStringList ParamList::namesInStatement(const QString& statement) {
    // The same few statements are set again and again (once per slip line):
    // the last ones read are remembered, by this thread.
    struct Read {
        QString statement;
        QStringList names;
    };
    thread_local std::array<Read, 4> remembered;
    thread_local size_t nextRemembered = 0;
    for (const Read& read : remembered) {
        // Unused slots hold a null string, which Qt compares equal to an empty one; the isNull
        // test keeps an empty statement from matching them.
        if (!read.statement.isNull() && read.statement == statement) {
            return read.names;
        }
    }
    QStringList names = readNames(statement);
    // The four slots are filled in a ring, so a fifth distinct statement replaces the oldest one
    // read.
    remembered[nextRemembered] = Read{statement, names};
    nextRemembered = (nextRemembered + 1) % remembered.size();
    return names;
}

QStringList ParamList::readNames(const QString& statement) {
    QStringList names;
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted literal or identifier; a doubled quote stays inside it.
            ++i;
            while (i < n) {
                if (statement[i] == c) {
                    if (i + 1 < n && statement[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps over the closing quote. With an unclosed quote i ends at n + 1, which also
            // stops the outer loop.
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && statement[i + 1] == QLatin1Char(':')) {
                i += 2;  // "::" is a cast or an escaped colon, not a parameter
                continue;
            }
            qsizetype end = i + 1;
            while (end < n && isNameChar(statement[end])) {
                ++end;
            }
            // In "a = :id" the colon is at 4 and end stops at 7, giving mid(5, 2) = "id". A colon
            // with no name character after it adds nothing.
            if (end > i + 1) {
                names.append(statement.mid(i + 1, end - i - 1));
            }
            i = end;
            continue;
        }
        ++i;
    }
    return names;
}

void ParamList::setFromStatement(const QString& statement) {
    const QList<Param> old = items_;
    items_.clear();
    for (const QString& name : namesInStatement(statement)) {
        Param param(name);
        for (const Param& p : old) {
            // The entry takes the statement's spelling of the name, but type, kind and value from
            // the first old match. Old names missing from the statement are dropped.
            if (p.name().compare(name, Qt::CaseInsensitive) == 0) {
                param = Param(name, p.dataType(), p.kind());
                param.setValue(p.value());
                break;
            }
        }
        items_.append(param);
    }
}

QString commandTextFromLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        // The last line gets its CR LF too, so {"a", "b"} becomes "a\r\nb\r\n" and an empty list
        // an empty text.
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList linesFromCommandText(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
        ++i;
    }
    // Only text after the last break makes a final line, so the closing CR LF written by
    // commandTextFromLines does not come back as an extra empty line.
    if (start < n) {
        lines.append(text.mid(start));
    }
    return lines;
}

}  // namespace zx
