/*
 * Checks DateTime, which stores a moment as a double: whole days from 30 December 1899, with the
 * time of day as the fraction. The tests go from calendar encoding and decoding through negative
 * days, rounding and Qt conversion to formatting by pattern and parsing by the short date format.
 * Formatting and parsing take their patterns, separators and names from a FormatSettings that the
 * tests build and pass by pointer.
 */
#include "platform/runtime/date_time.h"

#include <gtest/gtest.h>
#include <limits>

#include "tests/platform/runtime/qstring_printer.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {
namespace {

// The locale supplies the month and day names; the formats and separators are set here so that the
// expected texts do not depend on the installed locale data.
FormatSettings spanish() {
    FormatSettings s = FormatSettings::fromLocale(QStringLiteral("es_CO"));
    s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.longTimeFormat = QStringLiteral("hh:nn:ss");
    s.dateSeparator = QLatin1Char('/');
    s.timeSeparator = QLatin1Char(':');
    return s;
}

// In the table of impossible dates the days field is just a filler and is not read.
struct DateCase {
    int year, month, day;
    double days;
};

TEST(DateTime, EncodesAndDecodesTheSuiteDayCount) {
    // 28 February 1900 is day 60 and 1 March is day 61, so there is no 29 February 1900 in this
    // count. Dates before day zero are negative, and the Gregorian leap rule applies back to year
    // 1.
    const DateCase cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},  {1900, 1, 1, 2},         {1899, 12, 29, -1},
        {1900, 2, 28, 60},   {1900, 3, 1, 61},   {2000, 2, 29, 36585},    {2024, 2, 29, 45351},
        {2024, 1, 5, 45296}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {1600, 2, 29, -109512},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DateTime::encodeDate(c.year, c.month, c.day).days(), c.days);
        int y = 0, m = 0, d = 0;
        // The added 18 hours must not shift the date. On 29 December 1899 the value becomes -1.75,
        // which has to be cut towards zero to stay on day -1; rounding down would give the day
        // before.
        DateTime::compose(DateTime(c.days), DateTime(0.75)).decodeDate(y, m, d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

TEST(DateTime, RoundTripsEveryDayOfALeapCentury) {
    // The range crosses 1900 and 2100, which are not leap years, and 2000, which is. It also
    // passes day zero, where the sign changes.
    for (double days = DateTime::encodeDate(1896, 1, 1).days();
         days <= DateTime::encodeDate(2104, 12, 31).days(); days += 1) {
        int y = 0, m = 0, d = 0;
        DateTime(days).decodeDate(y, m, d);
        ASSERT_EQ(DateTime::encodeDate(y, m, d).days(), days);
    }
}

TEST(DateTime, RefusesImpossibleDates) {
    // Years run from 1 to 9999, so both neighbours are refused. 1900 is divisible by 100 but not
    // by 400 and has no 29 February.
    const DateCase cases[] = {{2023, 2, 29, 0}, {1900, 2, 29, 0}, {2024, 4, 31, 0},
                              {2024, 13, 1, 0}, {2024, 0, 1, 0},  {2024, 1, 0, 0},
                              {0, 12, 31, 0},   {10000, 1, 1, 0}, {2024, 1, 32, 0}};
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_FALSE(DateTime::isValidDate(c.year, c.month, c.day));
        EXPECT_THROW(DateTime::encodeDate(c.year, c.month, c.day), ConversionError);
    }
}

TEST(DateTime, TimeBeforeEighteenNinetyNineCountsAwayFromZero) {
    // compose puts the fraction on the side of the sign: day -1 at 6:00 is -1 - 0.25 = -1.25.
    // Plain addition would give -0.75, which reads as 18:00 on 30 December.
    const DateTime value =
        DateTime::compose(DateTime::encodeDate(1899, 12, 29), DateTime::encodeTime(6, 0, 0));
    EXPECT_EQ(value.days(), -1.25);
    int h = 0, n = 0, s = 0, ms = 0, y = 0, m = 0, d = 0;
    value.decodeTime(h, n, s, ms);
    value.decodeDate(y, m, d);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(value.dateOnly().days(), -1.0);
    EXPECT_EQ(value.timeOfDay(), 0.25);
}

TEST(DateTime, TimeRoundsToTheMillisecondAndCarriesIntoTheNextDay) {
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    // This is 23:59:59.9996 on 5 January, which rounds to midnight. Date and time must carry
    // together: if the time alone rounded, the result would be 00:00 on the 5th, a whole day
    // early.
    const DateTime almost(45296.0 + 86399.9996 / 86400.0);
    almost.decodeDate(y, m, d);
    almost.decodeTime(h, n, s, ms);
    EXPECT_EQ(d, 6);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(DateTime::encodeTime(12, 30, 15, 500).days(), (12 * 3600 + 30 * 60 + 15.5) / 86400);
    EXPECT_THROW(DateTime::encodeTime(25, 0, 0), ConversionError);
}

TEST(DateTime, ValuesOutsideTheCalendarDecodeAsZero) {
    // NaN compares false with both limits, so a range check must be written in a way that rejects
    // it too.
    for (double days : {DateTime::kMinDays - 1, DateTime::kMaxDays + 1, 1e300,
                        std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(days);
        // Starting from 1 shows that decodeDate really writes the zeros.
        int y = 1, m = 1, d = 1;
        DateTime(days).decodeDate(y, m, d);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(m, 0);
        EXPECT_EQ(d, 0);
        EXPECT_FALSE(DateTime(days).toQDate().isValid());
    }
}

TEST(DateTime, ConvertsToAndFromQt) {
    const QDateTime qt(QDate(2024, 3, 15), QTime(10, 20, 30));
    const DateTime value = DateTime::fromQDateTime(qt);
    EXPECT_EQ(value.dateOnly(), DateTime::encodeDate(2024, 3, 15));
    EXPECT_EQ(value.toQDateTime(), qt);
    EXPECT_EQ(DateTime::fromQDate(QDate(1899, 12, 30)).days(), 0.0);
}

struct PatternCase {
    const char* pattern;
    double days;
    const char* expected;
};

TEST(DateTime, FormatsTheSuitePatterns) {
    const FormatSettings s = spanish();
    const double jan5 = DateTime::encodeDate(2024, 1, 5).days();  // a Friday
    // Adding the fraction directly works because the day count is positive; before day zero this
    // needs compose.
    const double afternoon = jan5 + DateTime::encodeTime(14, 7, 9, 45).days();
    const double morning = jan5 + DateTime::encodeTime(0, 5, 0).days();
    // An m after an hour means minutes, otherwise the month: "h:mm" gives 14:07 and "d/m/yy" gives
    // 5/1/24. An am/pm marker switches to the 12-hour clock and keeps its own case, so five past
    // midnight is 12:05 AM. Quoted text is copied as it is, and "c" leaves out the time when it is
    // midnight.
    const PatternCase cases[] = {
        {"dd/mmm/yyyy", jan5, "05/ene/2024"},
        {"d/m/yy", jan5, "5/1/24"},
        {"dddd d 'de' mmmm", jan5, "viernes 5 de enero"},
        {"ddd", jan5, "vie"},
        {"DD/MM/YYYY", jan5, "05/01/2024"},
        {"hh:nn:ss", afternoon, "14:07:09"},
        {"h:mm", afternoon, "14:07"},
        {"hh:mm am/pm", afternoon, "02:07 pm"},
        {"h:nn AM/PM", morning, "12:05 AM"},
        {"h a/p", afternoon, "2 p"},
        {"s.zzz", afternoon, "9.045"},
        {"\"Fecha:\" dd", jan5, "Fecha: 05"},
        {"c", afternoon, "05/01/2024 14:07:09"},
        {"c", jan5, "05/01/2024"},
        {"ddddd", jan5, "05/01/2024"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.pattern), DateTime(c.days), &s),
                  QString::fromUtf8(c.expected));
    }
}

TEST(DateTime, FormatsWithTheSeparatorsOfTheSettings) {
    FormatSettings s = spanish();
    s.dateSeparator = QLatin1Char('-');
    s.timeSeparator = QLatin1Char('.');
    const DateTime value(DateTime::encodeDate(2024, 12, 1).days() + 0.5);
    // The slash and colon in a pattern stand for the separators of the settings and are not copied
    // literally.
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), value, &s),
              QStringLiteral("01-12-2024 12.00"));
    EXPECT_EQ(dateToText(value, &s), QStringLiteral("01-12-2024"));
}

TEST(DateTime, EnglishMonthNamesComeFromTheLocale) {
    const FormatSettings s = FormatSettings::fromLocale(QStringLiteral("en_US"));
    EXPECT_EQ(formatDateTime(QStringLiteral("dd/mmm/yyyy"), DateTime::encodeDate(2024, 2, 5), &s),
              QStringLiteral("05/Feb/2024"));
}

struct TextCase {
    const char* format;
    const char* text;
    int year, month, day, hour, minute, second;
};

TEST(DateTime, ReadsTextWithTheShortDateFormat) {
    // The format decides the order of the fields, so 29 February is found in 29/02/2024,
    // 02/29/2024 and 2024/02/29 alike. Outer spaces are ignored, and a time may follow with or
    // without seconds; 2:15:07 pm becomes 14:15:07.
    const TextCase cases[] = {
        {"dd/mm/yyyy", "05/01/2024", 2024, 1, 5, 0, 0, 0},
        {"dd/mm/yyyy", " 5/1/2024 ", 2024, 1, 5, 0, 0, 0},
        {"dd/mm/yyyy", "27/11/2019 10:00:00", 2019, 11, 27, 10, 0, 0},
        {"dd/mm/yyyy", "27/11/2019 10:30", 2019, 11, 27, 10, 30, 0},
        {"dd/mm/yyyy", "27/11/2019 2:15:07 pm", 2019, 11, 27, 14, 15, 7},
        {"dd/mm/yyyy", "29/02/2024", 2024, 2, 29, 0, 0, 0},
        {"mm/dd/yyyy", "02/29/2024", 2024, 2, 29, 0, 0, 0},
        {"yyyy/mm/dd", "2024/02/29", 2024, 2, 29, 0, 0, 0},
        {"yyyy-mm-dd", "2024-02-29", 2024, 2, 29, 0, 0, 0},
        {"dd/mm/yyyy", "31/12/9999", 9999, 12, 31, 0, 0, 0},
        {"dd/mm/yyyy", "01/01/0001", 1, 1, 1, 0, 0, 0},
    };
    FormatSettings s = spanish();
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.text);
        s.shortDateFormat = QString::fromUtf8(c.format);
        const DateTime value = textToDate(QString::fromUtf8(c.text), &s);
        int y = 0, m = 0, d = 0, h = 0, n = 0, sec = 0, ms = 0;
        value.decodeDate(y, m, d);
        value.decodeTime(h, n, sec, ms);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(h, c.hour);
        EXPECT_EQ(n, c.minute);
        EXPECT_EQ(sec, c.second);
    }
}

TEST(DateTime, TwoDigitYearsFallInTheFiftyYearWindow) {
    const FormatSettings s = spanish();
    const int current = QDate::currentDate().year();
    // The window runs from 50 years back to 49 years ahead. With 2024 as the current year, "74"
    // means 1974 and "73" means 2073, so the two checks cover both ends.
    const int pivot = current - 50;
    int y = 0, m = 0, d = 0;
    // Width 2 with a zero fill keeps a year such as 5 as "05"; a single digit would not test the
    // two-digit rule.
    textToDate(QStringLiteral("01/01/%1").arg(pivot % 100, 2, 10, QLatin1Char('0')), &s)
        .decodeDate(y, m, d);
    EXPECT_EQ(y, pivot);
    textToDate(QStringLiteral("01/01/%1").arg((pivot + 99) % 100, 2, 10, QLatin1Char('0')), &s)
        .decodeDate(y, m, d);
    EXPECT_EQ(y, pivot + 99);
}

TEST(DateTime, RefusesTextThatIsNoDate) {
    const FormatSettings s = spanish();
    // The list includes a wrong separator, a month 13, an hour 25, trailing text, a five-digit
    // year and an hour without minutes. A bad time must make the whole text fail rather than
    // return the date alone.
    for (const char* text :
         {"", "abc", "31/02/2024", "29/02/2023", "05/13/2024", "05-01-2024", "05/01/2024 25:00",
          "05/01/2024 x", "0/1/2024", "05/01/10000", "05/01/2024 10"}) {
        SCOPED_TRACE(text);
        DateTime out;
        EXPECT_FALSE(tryTextToDate(QString::fromUtf8(text), out, &s));
        try {
            textToDate(QString::fromUtf8(text), &s);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            // The message quotes the input unchanged, even when it is empty, and className() gives
            // a name that differs from the C++ type.
            EXPECT_EQ(error.message(), QStringLiteral("'%1' is not a valid date").arg(text));
            EXPECT_EQ(error.className(), QStringLiteral("EConvertError"));
        }
    }
}

TEST(DateTime, TextRoundTripsThroughTheShortDateFormat) {
    const FormatSettings s = spanish();
    const DateTime value(DateTime::encodeDate(2019, 11, 27).days() +
                         DateTime::encodeTime(10, 0, 0).days());
    EXPECT_EQ(dateTimeToText(value, &s), QStringLiteral("27/11/2019 10:00:00"));
    EXPECT_EQ(textToDate(dateTimeToText(value, &s), &s), value);
}

}  // namespace
}  // namespace zx
