/*
 * Scans a client statement once from left to right, refusing what the provider does not run and
 * building the two placeholder versions as it goes. Each pass of the loop recognises one piece
 * (quoted text, comment, parameter, word or single character), copies it and moves the index past
 * it. Quoted text and comments are taken whole, so a colon or a semicolon inside them has no
 * effect. The first bare word is remembered and judged at the end, and the result reaches the
 * caller only if the whole scan succeeds.
 */
#include "server/statement_check.h"

namespace zx::server {

namespace {

bool isIdentStart(QChar c) {
    return c.isLetter() || c == '_';
}
// A "$" may continue a name but not start one, so "a$b" is one word, while a "$" that opens a
// token goes to the dollar-quoting test.
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// Words that make a WITH statement change data on engines that allow it.
bool isWriteWord(const QString& upper) {
    static const QStringList words = {"INSERT", "UPDATE", "DELETE", "MERGE",    "UPSERT",
                                      "DROP",   "CREATE", "ALTER",  "TRUNCATE", "GRANT",
                                      "REVOKE", "ATTACH", "DETACH", "VACUUM",   "PRAGMA",
                                      "COPY",   "CALL",   "DO",     "LOCK",     "REINDEX"};
    return words.contains(upper);
}

}  // namespace

bool prepareReadStatement(const QString& statement, PreparedStatement* out, QString* error) {
    PreparedStatement result;
    // Both placeholder forms are written side by side.
    struct Both {
        // References into result: text is usable only until result is moved into out at the end.
        QString& a;
        QString& b;
        Both& operator+=(const QString& s) {
            a += s;
            b += s;
            return *this;
        }
        Both& operator+=(QChar c) {
            a += c;
            b += c;
            return *this;
        }
    } text{result.text, result.numberedText};
    result.text.reserve(statement.size());
    QString firstWord;
    bool statementEnded = false;
    const qsizetype n = statement.size();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = statement[i];
        // After the ";" only blanks and "--" comments may follow; a second ";" is refused as well.
        if (statementEnded && !c.isSpace()) {
            if (c == '-' && i + 1 < n && statement[i + 1] == '-') {
                // a trailing comment is still one statement
            } else {
                return fail(QStringLiteral("El proveedor ejecuta una sola sentencia por apertura"));
            }
        }
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const QChar close = c == '[' ? QChar(']') : c;
            qsizetype j = i + 1;
            QString inner;
            while (j < n) {
                if (statement[j] == close) {
                    // A doubled quote stands for one quote inside the text, so 'it''s' is read as
                    // it's and the scan goes on. Brackets have no such escape: the first "]"
                    // closes them.
                    if (j + 1 < n && statement[j + 1] == close && close != ']') {
                        inner += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                inner += statement[j];
                ++j;
            }
            if (j >= n)
                return fail(QStringLiteral("Texto entre comillas sin cerrar en la sentencia"));
            // SQLite also takes a single-quoted text as a table name.
            if (inner.startsWith(QLatin1String("ZX_"), Qt::CaseInsensitive)) {
                return fail(QStringLiteral("La sentencia no puede leer la tabla %1").arg(inner));
            }
            // The original slice goes out with its quotes and doubled quotes; inner serves only
            // for the name test.
            text += statement.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && statement[i + 1] == '-') {
            qsizetype j = i;
            while (j < n && statement[j] != '\n')
                ++j;
            // The newline is left for the next pass, which copies it; without it the comment would
            // swallow the rest of the statement.
            text += statement.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < n && statement[i + 1] == '*') {
            const qsizetype end = statement.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return fail(QStringLiteral("Comentario sin cerrar en la sentencia"));
            text += statement.mid(i, end + 2 - i);
            i = end + 2;
            continue;
        }
        if (c == '$' && i + 1 < n && (statement[i + 1] == '$' || isIdentStart(statement[i + 1]))) {
            // PostgreSQL dollar quoting hides text from this check: refuse it.
            qsizetype j = i + 1;
            while (j < n && isIdentChar(statement[j]) && statement[j] != '$')
                ++j;
            if (j < n && statement[j] == '$') {
                return fail(QStringLiteral("La sentencia usa comillas de dólar, no admitidas"));
            }
        }
        // The second condition leaves PostgreSQL casts alone: in "x::date" the first colon is not
        // followed by a letter and the second has a colon before it, so both are copied as they
        // are.
        if (c == ':' && i + 1 < n && isIdentStart(statement[i + 1]) &&
            !(i > 0 && statement[i - 1] == ':')) {
            qsizetype j = i + 1;
            while (j < n && (statement[j].isLetterOrNumber() || statement[j] == '_'))
                ++j;
            // A repeated name is listed again each time: ":A + :A" gives "? + ?", "$1 + $2" and
            // the names A, A. The caller therefore binds one value per entry, in list order.
            result.parameterNames.append(statement.mid(i + 1, j - i - 1));
            result.text += '?';
            result.numberedText += '$' + QString::number(result.parameterNames.size());
            i = j;
            continue;
        }
        // An unnamed placeholder would have no entry in parameterNames and would shift the values
        // of those after it.
        if (c == '?') {
            return fail(QStringLiteral("La sentencia lleva un parámetro sin nombre"));
        }
        if (c == ';') {
            // The ";" itself is not copied, so neither text ends with it.
            statementEnded = true;
            ++i;
            continue;
        }
        if (isIdentStart(c)) {
            qsizetype j = i;
            while (j < n && isIdentChar(statement[j]))
                ++j;
            // Upper case is for the comparisons only; the word is copied below as it was written.
            const QString word = statement.mid(i, j - i).toUpper();
            if (firstWord.isEmpty())
                firstWord = word;
            if (word == QLatin1String("E") && j < n && statement[j] == '\'') {
                // PostgreSQL's escape string: a backslash hides the next character.
                qsizetype k = j + 1;
                while (k < n) {
                    if (statement[k] == '\\') {
                        // This can step past the end when the backslash is the last character,
                        // which the k >= n test below then reports as unclosed text.
                        k += 2;
                        continue;
                    }
                    if (statement[k] == '\'') {
                        if (k + 1 < n && statement[k + 1] == '\'') {
                            k += 2;
                            continue;
                        }
                        break;
                    }
                    ++k;
                }
                if (k >= n)
                    return fail(QStringLiteral("Texto entre comillas sin cerrar en la sentencia"));
                text += statement.mid(i, k - i + 1);
                i = k + 1;
                continue;
            }
            // U& texts can spell letters as code points, so comparing the raw characters would not
            // show the real name.
            if (word == QLatin1String("U") && j + 1 < n && statement[j] == '&' &&
                (statement[j + 1] == '\'' || statement[j + 1] == '"')) {
                return fail(QStringLiteral("La sentencia usa textos o nombres U&, no admitidos"));
            }
            if (word.startsWith(QLatin1String("ZX_"))) {
                return fail(QStringLiteral("La sentencia no puede leer la tabla %1").arg(word));
            }
            // A WITH statement shows what it does only after its first word, so each later bare
            // word is tested. A column named LOCK must be quoted there.
            if (firstWord == QLatin1String("WITH") && isWriteWord(word)) {
                return fail(
                    QStringLiteral("El proveedor sólo lee: la sentencia contiene %1").arg(word));
            }
            text += statement.mid(i, j - i);
            i = j;
            continue;
        }
        text += c;
        ++i;
    }
    if (firstWord.isEmpty())
        return fail(QStringLiteral("La sentencia está vacía"));
    if (firstWord != QLatin1String("SELECT") && firstWord != QLatin1String("WITH")) {
        return fail(
            QStringLiteral("El proveedor sólo lee: la sentencia comienza por %1").arg(firstWord));
    }
    // out is written only on success and may be null when just the check is wanted.
    if (out)
        *out = std::move(result);
    return true;
}

}  // namespace zx::server
