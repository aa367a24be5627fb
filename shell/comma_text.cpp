/*
 * Splits the text in one pass with a single cursor: each turn of the main loop reads one quoted or
 * plain entry, then skips blanks and at most one comma with the blanks after it.
 */
#include "shell/comma_text.h"

namespace {

bool isBlank(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 32;
}

}  // namespace

QStringList parseCommaText(const QString& text) {
    QStringList entries;
    const int n = int(text.size());
    int p = 0;
    while (p < n && isBlank(text.at(p))) {
        ++p;
    }
    while (p < n) {
        QString entry;
        if (text.at(p) == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text.at(p) == QLatin1Char('"')) {
                    // A doubled quote adds one quote and the entry goes on: "a""b" yields a"b. If
                    // the closing quote is missing, the entry runs to the end of the text.
                    if (p + 1 < n && text.at(p + 1) == QLatin1Char('"')) {
                        entry += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                entry += text.at(p++);
            }
        } else {
            const int start = p;
            while (p < n && !isBlank(text.at(p)) && text.at(p) != QLatin1Char(',') &&
                   text.at(p).unicode() != 0) {
                ++p;
            }
            entry = text.mid(start, p - start);
        }
        entries << entry;
        while (p < n && isBlank(text.at(p))) {
            ++p;
        }
        if (p < n && text.at(p) == QLatin1Char(',')) {
            // The main loop ends with the text, so the empty entry after a final comma is added
            // here. In a,,b the middle entry comes from the plain branch, which reads nothing
            // before the second comma.
            if (p + 1 == n) {
                entries << QString();
            }
            do {
                ++p;
            } while (p < n && isBlank(text.at(p)));
        }
    }
    return entries;
}
