/*
 * Runs the date helpers over tables of cases: first and last day of a month, adding units to a
 * date, composing a date from parts, and the leap year rule. Inputs and expected dates are built
 * with date(), and both sides of a comparison go through text(), so a failure prints a readable
 * date together with its time of day. Refused input is checked by the exception it raises.
 */
#include <gtest/gtest.h>

#include "platform/runtime/exceptions.h"
#include "shell/date_helpers.h"

namespace {

using zx::DateTime;

DateTime date(int y, int m, int d) {
    return DateTime::encodeDate(y, m, d);
}

// The part after the plus sign is the fraction of a day, so noon on 10 May 2024 reads 2024-5-10
// +0.5. A result with the right date but a wrong time therefore still differs.
std::string text(DateTime v) {
    int y, m, d;
    v.dateOnly().decodeDate(y, m, d);
    return QStringLiteral("%1-%2-%3 +%4").arg(y).arg(m).arg(d).arg(v.timeOfDay()).toStdString();
}

struct MonthEndCase {
    DateTime given;
    DateTime first;
    DateTime last;
};

TEST(DateHelpersTest, MonthBoundaries) {
    // The first case carries 18:00 (0.75 of a day) and both expected boundaries are at midnight,
    // so the time must be dropped.
    const MonthEndCase cases[] = {
        {date(2024, 2, 15) + 0.75, date(2024, 2, 1), date(2024, 2, 29)},
        {date(2019, 12, 31), date(2019, 12, 1), date(2019, 12, 31)},
        {date(2023, 1, 31), date(2023, 1, 1), date(2023, 1, 31)},
        {date(2100, 1, 31), date(2100, 1, 1), date(2100, 1, 31)},
        {date(2023, 2, 10), date(2023, 2, 1), date(2023, 2, 28)},
        {date(2024, 4, 30), date(2024, 4, 1), date(2024, 4, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text(c.given));
        EXPECT_EQ(text(PrimerDiaMes(c.given)), text(c.first));
        EXPECT_EQ(text(UltimoDiaMes(c.given)), text(c.last));
    }
}

struct AddCase {
    qint16 count;
    // Either letter case works. 'd' counts days, 's' weeks, 'm' months, and both 'y' and 'a'
    // years.
    char unit;
    DateTime from;
    // Adds one more day after the units: 12 months from 31 May 2023 give 31 May 2024, then 1 June.
    bool nextDay;
    DateTime expected;
};

// Months and years clamp to the end of a shorter month: 31 January 2023 plus one month is 28
// February. Days and weeks keep the time of day, while one month from noon on 10 May gives 10 June
// at midnight.
TEST(DateHelpersTest, AddsUnitsToADate) {
    const double noon = 0.5;
    const AddCase cases[] = {
        {1, 'm', date(2023, 1, 31), false, date(2023, 2, 28)},
        {-1, 'M', date(2024, 3, 31), false, date(2024, 2, 29)},
        {1, 'y', date(2024, 2, 29), false, date(2025, 2, 28)},
        {1, 'm', date(2100, 1, 31), false, date(2100, 2, 28)},
        {1, 'a', date(2096, 2, 29), false, date(2097, 2, 28)},
        {2, 's', date(2024, 5, 10) + noon, false, date(2024, 5, 24) + noon},
        {0, 'D', date(2024, 5, 10) + noon, true, date(2024, 5, 11) + noon},
        {-3, 'd', date(2024, 3, 1), false, date(2024, 2, 27)},
        {1, 'M', date(2024, 5, 10) + noon, false, date(2024, 6, 10)},
        {12, 'm', date(2023, 5, 31), true, date(2024, 6, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + c.unit + " from " + text(c.from));
        EXPECT_EQ(text(SumaAFecha(c.count, QLatin1Char(c.unit), c.from, c.nextDay)),
                  text(c.expected));
    }
}

TEST(DateHelpersTest, RefusesAnUnknownUnit) {
    try {
        SumaAFecha(1, QLatin1Char('x'), date(2024, 1, 1), false);
        // Reached only if nothing was thrown; it ends the test as failed.
        FAIL();
    } catch (const zx::Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Unidad de Tiempo inválida para la función SumaAFecha"));
    }
}

struct ComposeCase {
    int year;
    int month;
    int day;
    DateTime expected;
};

// A month outside 1 to 12 carries into the year: month 0 of 2023 is December 2022, month 25 is
// January 2025 and month -12 is December 2021. The day is then clamped to the month reached.
TEST(DateHelpersTest, ComposesWithCarryAndClamp) {
    const ComposeCase cases[] = {
        {2023, 0, 15, date(2022, 12, 15)},  {2023, 13, 31, date(2024, 1, 31)},
        {2023, -1, 31, date(2022, 11, 30)}, {2023, 25, 1, date(2025, 1, 1)},
        {2023, -12, 1, date(2021, 12, 1)},  {2024, 2, 30, date(2024, 2, 29)},
        {2023, 2, 31, date(2023, 2, 28)},   {2023, 9, 31, date(2023, 9, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month) + "/" +
                     std::to_string(c.day));
        EXPECT_EQ(text(ComponerFecha(quint16(c.year), qint16(c.month), quint16(c.day))),
                  text(c.expected));
    }
    // Clamping covers only days up to 31, so day 0 and day 32 are refused even though the month is
    // valid.
    EXPECT_THROW(ComponerFecha(2023, 2, 0), zx::ConversionError);
    EXPECT_THROW(ComponerFecha(2023, 1, 32), zx::ConversionError);
    // Month 0 of year 1 would carry into year 0, which is no valid date.
    EXPECT_THROW(ComponerFecha(1, 0, 1), zx::ConversionError);
}

// Century years are the edge: 2000 and 1600 divide by 400 and are leap years, 1900 and 2100 do not
// and are not.
TEST(DateHelpersTest, LeapYears) {
    for (int year : {2024, 2000, 1600, 4}) {
        EXPECT_TRUE(EsBisiesto(quint16(year))) << year;
    }
    for (int year : {2023, 1900, 2100, 1}) {
        EXPECT_FALSE(EsBisiesto(quint16(year))) << year;
    }
}

}  // namespace
