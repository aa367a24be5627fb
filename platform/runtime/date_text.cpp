// Dates to text and back in the suite's notation.
#include <cmath>

#include "platform/runtime/application.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {

namespace {

// Returns a reference, not a copy: without explicit settings, the application's current ones apply
// at each call.
const FormatSettings& settingsOr(const FormatSettings* settings) {
    return settings ? *settings : application().formatSettings();
}

// Fills with zeros on the left, so 7 at width 2 gives "07"; a longer value is not cut.
QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// An index outside the list gives empty text, so a short list of month or day names does not break
// the formatting.
QString nameAt(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names[index] : QString();
}

int dayOfWeekIndex(double days) {  // 0 Sunday .. 6 Saturday; 1899-12-30 was a Saturday
    const qint64 day = static_cast<qint64>(std::trunc(days));
    // Day 0 gives (0 + 13) % 7 = 6, Saturday, and day 1 gives 0, Sunday. The added 7 keeps days
    // before 1899-12-30 in range, since % keeps the sign: day -1 gives (-1 + 13) % 7 = 5, Friday.
    return static_cast<int>(((day % 7) + 7 + 6) % 7);
}

// Near the end of the text mid returns fewer characters, so the comparison fails without a bounds
// check here.
bool startsWithAt(const QString& text, qsizetype at, QLatin1StringView word) {
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// As the suite decides: an "h" counts on a 12-hour clock when the next "a"
// after it (outside quotes, before another "h") starts am/pm, a/p or ampm.
bool twelveHourAfter(const QString& pattern, qsizetype from) {
    bool quoted = false;
    for (qsizetype p = from; p < pattern.size(); ++p) {
        const QChar c = pattern[p].toUpper();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('A')) {
            // The first unquoted "a" settles the question, even when it starts none of the three
            // markers.
            return startsWithAt(pattern, p, QLatin1StringView("am/pm")) ||
                   startsWithAt(pattern, p, QLatin1StringView("a/p")) ||
                   startsWithAt(pattern, p, QLatin1StringView("ampm"));
        } else if (!quoted && c == QLatin1Char('H')) {
            return false;
        }
    }
    return false;
}

// The decoded fields of one value, taken once by the outer call and shared by the nested ones.
struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
};

void appendFormatted(QString& out, const QString& pattern, DateTime value, const FormatSettings& s,
                     const Parts& t, int depth);

// Walks the pattern one token at a time and appends to out. A token is a run of the same letter in
// either case, or a single other character. Tokens that stand for a whole format (c, t, ddddd)
// call this function again with the format from the settings, one level deeper.
void appendFormatted(QString& out, const QString& pattern, DateTime value, const FormatSettings& s,
                     const Parts& t, int depth) {
    // Stops formats that refer to themselves: a short date format of "ddddd" would otherwise
    // recurse without end.
    if (depth > 2) {
        return;
    }
    QChar lastToken;
    bool twelveHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar starter = pattern[i];
        QChar token = starter.toUpper();
        qsizetype run = 1;
        if (token.isLetter()) {
            while (i + run < pattern.size() && pattern[i + run].toUpper() == token) {
                ++run;
            }
            // An "m" run whose last letter token before it was "h" means minutes. Separators and
            // quoted text do not touch lastToken, so "hh:mm" gives hours and minutes. The run is
            // then remembered as "n", so in "hh:mm mm" the second "mm" is the month again.
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H')) {
                token = QLatin1Char('N');
            }
            lastToken = token;
        }
        switch (token.unicode()) {
            case 'Y':
                // One or two letters give two digits, three or more give four: 2024 becomes "24"
                // or "2024".
                out += run <= 2 ? padded(t.year % 100, 2) : padded(t.year, 4);
                break;
            case 'M':
                if (run == 1) {
                    out += QString::number(t.month);
                } else if (run == 2) {
                    out += padded(t.month, 2);
                } else if (run == 3) {
                    out += nameAt(s.shortMonthNames, t.month - 1);
                } else {
                    out += nameAt(s.longMonthNames, t.month - 1);
                }
                break;
            case 'D':
                if (run == 1) {
                    out += QString::number(t.day);
                } else if (run == 2) {
                    out += padded(t.day, 2);
                } else if (run == 3) {
                    out += nameAt(s.shortDayNames, dayOfWeekIndex(value.days()));
                } else if (run == 4) {
                    out += nameAt(s.longDayNames, dayOfWeekIndex(value.days()));
                } else {
                    appendFormatted(out, s.shortDateFormat, value, s, t, depth + 1);
                }
                break;
            case 'H': {
                // The search starts behind this run, because another "h" would end it at once.
                twelveHour = twelveHourAfter(pattern, i + run);
                int hour = t.hour;
                if (twelveHour) {
                    // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
                    hour %= 12;
                    if (hour == 0) {
                        hour = 12;
                    }
                }
                out += run == 1 ? QString::number(hour) : padded(hour, 2);
                break;
            }
            case 'N':
                out += run == 1 ? QString::number(t.minute) : padded(t.minute, 2);
                break;
            case 'S':
                out += run == 1 ? QString::number(t.second) : padded(t.second, 2);
                break;
            case 'Z':
                out += run == 1 ? QString::number(t.msec) : padded(t.msec, 3);
                break;
            case 'T':
                if (run == 1) {
                    appendFormatted(out, QStringLiteral("h:nn"), value, s, t, depth + 1);
                } else {
                    appendFormatted(out, s.longTimeFormat, value, s, t, depth + 1);
                }
                break;
            case 'C':
                appendFormatted(out, s.shortDateFormat, value, s, t, depth + 1);
                // A value at exactly midnight is written as a date alone.
                if (value.timeOfDay() != 0.0) {
                    out += QLatin1Char(' ');
                    appendFormatted(out, s.longTimeFormat, value, s, t, depth + 1);
                }
                break;
            case 'A':
                // am/pm and a/p keep the letter case written in the pattern.
                if (startsWithAt(pattern, i, QLatin1StringView("am/pm"))) {
                    // For "am/pm" the half after noon starts 3 characters in. The run was counted
                    // as the single "a", so it is set to the marker's length to skip the rest of
                    // it.
                    out += t.hour >= 12 ? pattern.mid(i + 3, 2) : pattern.mid(i, 2);
                    run = 5;
                } else if (startsWithAt(pattern, i, QLatin1StringView("a/p"))) {
                    out += t.hour >= 12 ? pattern.mid(i + 2, 1) : pattern.mid(i, 1);
                    run = 3;
                } else if (startsWithAt(pattern, i, QLatin1StringView("ampm"))) {
                    // This marker has no separate halves to copy from, so the result is in
                    // capitals however the pattern is written.
                    out += t.hour >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
                    run = 4;
                } else {
                    out += pattern.mid(i, run);
                }
                break;
            case '/':
                out += s.dateSeparator;
                break;
            case ':':
                out += s.timeSeparator;
                break;
            case '\'':
            case '"': {
                // Text runs to the next quote of the same kind, so the other kind can stand inside
                // it. For 'de' the closing quote is at i + 3, two characters are copied and run is
                // 4. Without a closing quote the rest of the pattern is literal.
                const qsizetype end = pattern.indexOf(starter, i + 1);
                const qsizetype stop = end < 0 ? pattern.size() : end;
                out += pattern.mid(i + 1, stop - i - 1);
                run = (end < 0 ? stop : stop + 1) - i;
                break;
            }
            default:
                out += pattern.mid(i, run);
                break;
        }
        i += run;
    }
}

Parts partsOf(DateTime value) {
    Parts t;
    value.decodeDate(t.year, t.month, t.day);
    value.decodeTime(t.hour, t.minute, t.second, t.msec);
    return t;
}

// Reads the text the way the suite reads a typed date: numbers in the order
// of the short date format, joined by the date separator, an optional time.
class DateScanner {
  public:
    // Gathers the characters accepted between the numbers: the literal marks of the short date
    // format and the date separator. "/" is left out because in a pattern it stands for the date
    // separator, so with "-" set, "dd/mm/yyyy" accepts "-".
    DateScanner(const QString& text, const FormatSettings& s) : text_(text), s_(s) {
        for (QChar c : s.shortDateFormat) {
            if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('/') && c != QLatin1Char('\'') &&
                c != QLatin1Char('"')) {
                separators_ += c;
            }
        }
        separators_ += s.dateSeparator;
    }

    // Reads from left to right, with pos_ as the shared position that the helpers advance. out is
    // written only after the whole text has been accepted, so a failed scan leaves it as it was.
    bool scan(DateTime& out) {
        skipBlanks();
        int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
        if (!number(n1, l1) || !separator() || !number(n2, l2)) {
            return false;
        }
        int year = 0, month = 0, day = 0, yearLength = 0;
        const QString order = dateOrder();
        // The third number is optional, and looking for it may already consume blanks or a
        // separator. Going back to this mark lets the text be read as a time instead: in "5/3
        // 14:30" the 14 has no date separator before it, so the current year is used and 14:30 is
        // left for scanTime.
        const qsizetype mark = pos_;
        if (separator() && number(n3, l3)) {
            if (order == QLatin1String("MDY")) {
                month = n1, day = n2, year = n3, yearLength = l3;
            } else if (order == QLatin1String("YMD")) {
                year = n1, yearLength = l1, month = n2, day = n3;
            } else {
                day = n1, month = n2, year = n3, yearLength = l3;
            }
        } else {
            pos_ = mark;
            year = QDate::currentDate().year();
            yearLength = 4;
            if (order == QLatin1String("DMY")) {
                day = n1, month = n2;
            } else {
                month = n1, day = n2;
            }
        }
        // A year typed with one or two digits falls in the hundred years that start 50 years
        // before the current one. In 2025 the pivot is 1975: 80 becomes 1980, while 24 becomes
        // 1924 first, lies below the pivot and ends as 2024. A year typed as "0024" has four
        // digits and stays 24.
        if (yearLength <= 2 && year <= 99) {
            const int pivot = QDate::currentDate().year() - 50;
            year += pivot / 100 * 100;
            if (year < pivot) {
                year += 100;
            }
        }
        DateTime date;
        if (!DateTime::tryEncodeDate(year, month, day, date)) {
            return false;
        }
        skipBlanks();
        DateTime time;
        // Whatever follows the date must be a time; with nothing left, the default time is used.
        if (pos_ < text_.size() && !scanTime(time)) {
            return false;
        }
        skipBlanks();
        if (pos_ != text_.size()) {
            return false;
        }
        out = DateTime::compose(date, time);
        return true;
    }

  private:
    QString dateOrder() const {
        QString order;
        for (QChar c : s_.shortDateFormat) {
            const QChar u = c.toUpper();
            // Each letter counts at its first appearance, so "dd/mm/yyyy" gives "DMY". A format
            // that lacks one of the three falls back to that order.
            if ((u == QLatin1Char('D') || u == QLatin1Char('M') || u == QLatin1Char('Y')) &&
                !order.contains(u)) {
                order += u;
            }
        }
        return order.size() == 3 ? order : QStringLiteral("DMY");
    }

    bool scanTime(DateTime& out) {
        int hour = 0, minute = 0, second = 0, msec = 0, length = 0;
        if (!number(hour, length)) {
            return false;
        }
        bool hasMinutes = false;
        if (timeSeparator()) {
            if (!number(minute, length)) {
                return false;
            }
            hasMinutes = true;
            if (timeSeparator()) {
                if (!number(second, length)) {
                    return false;
                }
                if (pos_ < text_.size() && text_[pos_] == s_.decimalSeparator) {
                    ++pos_;
                    if (!number(msec, length)) {
                        return false;
                    }
                }
            }
        }
        skipBlanks();
        const int half = meridiem();
        // A lone number is not enough for a time: "14" is refused, but "2 pm" is accepted because
        // the marker makes it clear.
        if (!hasMinutes && half < 0) {
            return false;
        }
        if (half >= 0) {
            // With a marker the hour must be 1 to 12. The remainder turns 12 into 0 before the
            // half is added: 12 am gives 0, 12 pm gives 12 and 3 pm gives 15.
            if (hour < 1 || hour > 12) {
                return false;
            }
            hour = hour % 12 + half * 12;
        }
        // Checked after the 12-hour conversion, so the limits apply to the final hour.
        if (hour > 23 || minute > 59 || second > 59 || msec > 999) {
            return false;
        }
        out = DateTime::encodeTime(hour, minute, second, msec);
        return true;
    }

    int meridiem() {  // -1 none, 0 am, 1 pm
        // The two-letter words come first: "a" would also match "am" and leave an "m" behind, and
        // scan refuses leftover text.
        for (const auto& [word, half] :
             {std::pair{QLatin1StringView("am"), 0}, std::pair{QLatin1StringView("pm"), 1},
              std::pair{QLatin1StringView("a"), 0}, std::pair{QLatin1StringView("p"), 1}}) {
            if (startsWithAt(text_, pos_, word)) {
                pos_ += word.size();
                return half;
            }
        }
        return -1;
    }

    // Reads a run of digits and its length, which scan needs to tell "24" from "0024". On failure
    // the digits already read stay consumed, so a caller that wants to go on must restore pos_.
    bool number(int& value, int& length) {
        value = 0;
        length = 0;
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value, hence the ASCII limit.
        while (pos_ < text_.size() && text_[pos_].isDigit() && text_[pos_].unicode() < 128) {
            // Nine digits fit an int; a tenth makes the read fail before it can overflow.
            if (length >= 9) {
                return false;
            }
            value = value * 10 + (text_[pos_].unicode() - '0');
            ++length;
            ++pos_;
        }
        return length > 0;
    }

    // Blanks around the mark are allowed, and those before it stay skipped even when no mark
    // follows.
    bool separator() {
        skipBlanks();
        if (pos_ < text_.size() && separators_.contains(text_[pos_])) {
            ++pos_;
            skipBlanks();
            return true;
        }
        return false;
    }

    // Unlike the date separator, this one allows no blanks before it, so "14 : 30" is refused.
    bool timeSeparator() {
        if (pos_ < text_.size() && text_[pos_] == s_.timeSeparator) {
            ++pos_;
            return true;
        }
        return false;
    }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) {
            ++pos_;
        }
    }

    // Both are references, so the text and the settings must outlive the scanner.
    const QString& text_;
    const FormatSettings& s_;
    QString separators_;
    qsizetype pos_ = 0;
};

}  // namespace

QString formatDateTime(const QString& pattern, DateTime value, const FormatSettings* settings) {
    const FormatSettings& s = settingsOr(settings);
    QString out;
    // An empty pattern means "c": the short date, plus the time unless it is midnight.
    appendFormatted(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, value, s,
                    partsOf(value), 0);
    return out;
}

QString dateToText(DateTime value, const FormatSettings* settings) {
    const FormatSettings& s = settingsOr(settings);
    // Passes on the settings already resolved, so the pattern and the names and separators come
    // from the same object.
    return formatDateTime(s.shortDateFormat, value, &s);
}

QString dateTimeToText(DateTime value, const FormatSettings* settings) {
    return formatDateTime(QStringLiteral("c"), value, settings);
}

// Returns false for text that is not a date and leaves out unchanged.
bool tryTextToDate(const QString& text, DateTime& out, const FormatSettings* settings) {
    DateScanner scanner(text, settingsOr(settings));
    return scanner.scan(out);
}

// The throwing form of tryTextToDate; the ConversionError quotes the text as typed.
DateTime textToDate(const QString& text, const FormatSettings* settings) {
    DateTime out;
    if (!tryTextToDate(text, out, settings)) {
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
    }
    return out;
}

}  // namespace zx
