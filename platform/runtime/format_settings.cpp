#include "platform/runtime/format_settings.h"

#include <QLocale>
#include <QRegularExpression>

namespace zx {

namespace {

// Spanish names as the suite's regional settings give them (no trailing
// points, "sep" for September), whatever the locale data of the machine says.
const QStringList kSpanishShortMonths = {"ene", "feb", "mar", "abr", "may", "jun",
                                         "jul", "ago", "sep", "oct", "nov", "dic"};
const QStringList kSpanishLongMonths = {"enero",      "febrero", "marzo",     "abril",
                                        "mayo",       "junio",   "julio",     "agosto",
                                        "septiembre", "octubre", "noviembre", "diciembre"};
const QStringList kSpanishShortDays = {"dom", "lun", "mar", "mié", "jue", "vie", "sáb"};
const QStringList kSpanishLongDays = {"domingo", "lunes",   "martes", "miércoles",
                                      "jueves",  "viernes", "sábado"};

// Qt date format to the suite's notation: months are "m", a two-digit year
// widens to four as the regional settings of the suite's stations show it.
QString suiteDateFormat(const QString& qtFormat) {
    QString out;
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        qsizetype run = 1;
        while (i + run < qtFormat.size() && qtFormat[i + run] == c) {
            ++run;
        }
        if (c == QLatin1Char('M')) {
            out += QString(run, QLatin1Char('m'));
        } else if (c == QLatin1Char('y')) {
            out += QStringLiteral("yyyy");
        } else if (c == QLatin1Char('d')) {
            out += QString(run, QLatin1Char('d'));
        } else if (c == QLatin1Char('\'')) {
            // quoted Qt literal: keep it quoted
            const qsizetype end = qtFormat.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? qtFormat.size() : end + 1;
            out += qtFormat.mid(i, stop - i);
            i = stop;
            continue;
        } else {
            out += QString(run, c);
        }
        i += run;
    }
    return out;
}

QString suiteTimeFormat(const QString& qtFormat) {
    QString out;
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        qsizetype run = 1;
        while (i + run < qtFormat.size() && qtFormat[i + run] == c) {
            ++run;
        }
        if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
            out += run >= 2 ? QStringLiteral("hh") : QStringLiteral("h");
        } else if (c == QLatin1Char('m')) {
            out += run >= 2 ? QStringLiteral("nn") : QStringLiteral("n");
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            out += QStringLiteral("am/pm");
            if (i + run < qtFormat.size() &&
                (qtFormat[i + run] == QLatin1Char('p') || qtFormat[i + run] == QLatin1Char('P'))) {
                ++run;
            }
        } else if (c == QLatin1Char('t') || c == QLatin1Char('z')) {
            // time zone and milliseconds are not part of the suite's long time
        } else if (c == QLatin1Char('\'')) {
            const qsizetype end = qtFormat.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? qtFormat.size() : end + 1;
            out += qtFormat.mid(i, stop - i);
            i = stop;
            continue;
        } else {
            out += QString(run, c);
        }
        i += run;
    }
    // What the time zone left behind, "h:nn:ss ()" in some locales.
    out.remove(QRegularExpression(QStringLiteral("\\(\\s*\\)")));
    return out.simplified();
}

// A short date must be typed as numbers; a format with month names is no
// use for reading dates back, so such locales get the day-month-year form.
QString numericOrDefault(const QString& format) {
    const bool numeric = format.contains(QLatin1Char('d')) && format.contains(QLatin1Char('y')) &&
                         format.contains(QLatin1Char('m')) &&
                         !format.contains(QStringLiteral("mmm")) &&
                         !format.contains(QStringLiteral("ddd"));
    return numeric ? format : QStringLiteral("dd/mm/yyyy");
}

QChar firstSeparator(const QString& format, QChar fallback) {
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && !c.isLetter() && !c.isSpace()) {
            return c;
        }
    }
    return fallback;
}

QString stripPoint(QString name) {
    if (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    return name;
}

}  // namespace

FormatSettings FormatSettings::fromLocale(const QString& localeName) {
    const QLocale locale(localeName);
    FormatSettings s;
    s.shortDateFormat = numericOrDefault(suiteDateFormat(locale.dateFormat(QLocale::ShortFormat)));
    s.longTimeFormat = suiteTimeFormat(locale.timeFormat(QLocale::LongFormat));
    s.dateSeparator = firstSeparator(s.shortDateFormat, QLatin1Char('/'));
    s.timeSeparator = firstSeparator(s.longTimeFormat, QLatin1Char(':'));
    // The patterns write these as "/" and ":" and take the separators from here.
    s.shortDateFormat.replace(s.dateSeparator, QLatin1Char('/'));
    s.longTimeFormat.replace(s.timeSeparator, QLatin1Char(':'));
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    s.decimalSeparator = decimal.isEmpty() ? QLatin1Char('.') : decimal.front();
    s.thousandSeparator = group.isEmpty() ? QLatin1Char(',') : group.front();
    s.currencyString = locale.currencySymbol();
    if (s.currencyString.isEmpty()) {
        s.currencyString = QStringLiteral("$");
    }
    if (locale.language() == QLocale::Spanish) {
        s.shortMonthNames = kSpanishShortMonths;
        s.longMonthNames = kSpanishLongMonths;
        s.shortDayNames = kSpanishShortDays;
        s.longDayNames = kSpanishLongDays;
    } else {
        for (int month = 1; month <= 12; ++month) {
            s.shortMonthNames << stripPoint(locale.monthName(month, QLocale::ShortFormat));
            s.longMonthNames << locale.monthName(month, QLocale::LongFormat);
        }
        for (int day : {7, 1, 2, 3, 4, 5, 6}) {  // Qt counts from Monday
            s.shortDayNames << stripPoint(locale.dayName(day, QLocale::ShortFormat));
            s.longDayNames << locale.dayName(day, QLocale::LongFormat);
        }
    }
    return s;
}

FormatSettings FormatSettings::system() {
    const QString chosen = qEnvironmentVariable("ZX_LOCALE");
    return fromLocale(chosen.isEmpty() ? QLocale::system().name() : chosen);
}

}  // namespace zx
