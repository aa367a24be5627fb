/*
 * Converts between a day count with a fraction for the time and calendar dates, clock times and
 * Qt's date types. Encoding checks the fields, then turns a date into days from 1970 and shifts it
 * by kEpochOffset; decoding runs the same path backwards. Both decoders go through split, so a
 * time that rounds up to midnight moves the date along with it. A value outside the supported
 * years decodes to a zero date, which toQDate turns into a null QDate.
 */
#include "platform/runtime/date_time.h"

#include <cmath>
#include <limits>

#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format_settings.h"

namespace zx {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    // The year is counted from March, so that a leap day falls at its end; January and February
    // belong to the year before. 1 January 1970 gives y = 1969, era 4, yoe 369, doy 306 and doe
    // 135080, hence 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to get the floor; yoe
    // then stays within 0 to 399 and fits an unsigned.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

void civilFromDays(qint64 z, int& year, int& month, int& day) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day of the era before dividing by 365; without this the last
    // days of a cycle would land in the following year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 and 11 are January and February, which the next line puts
    // back into the following calendar year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<qint64>(yoe) + era * 400 + (month <= 2));
}

// Evaluates to -25569: added to a day number it gives days from 1970, subtracted it goes the other
// way.
const qint64 kEpochOffset = daysFromCivil(1899, 12, 30);

// Splits a value into its day number and the milliseconds of its time, the
// time rounded to the millisecond and a rounding up to midnight carried over.
void split(double days, qint64& day, qint64& msec) {
    if (!std::isfinite(days) || std::fabs(days) > 1e9) {
        day = std::numeric_limits<qint64>::min();  // outside every valid date
        msec = 0;
        return;
    }
    const double whole = std::trunc(days);
    day = static_cast<qint64>(whole);
    // The fraction is a distance from the whole day and runs forward in time even for negative
    // values: -1.25 is day -1 at 06:00.
    msec = std::llround(std::fabs(days - whole) * kMsecsPerDay);
    if (msec >= kMsecsPerDay) {
        msec -= kMsecsPerDay;
        // Adding one is right on both sides of zero: a moment before midnight on day -1 becomes
        // day 0.
        day += 1;
    }
}

}  // namespace

DateTime DateTime::dateOnly() const {
    return DateTime(std::trunc(days_));
}

double DateTime::timeOfDay() const {
    return std::fabs(days_ - std::trunc(days_));
}

bool DateTime::isValidDate(int year, int month, int day) {
    // The month is tested before daysInMonth runs, since that indexes its table with month - 1.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

// Leaves out untouched when the date is refused.
bool DateTime::tryEncodeDate(int year, int month, int day, DateTime& out) {
    if (!isValidDate(year, month, day)) {
        return false;
    }
    out = DateTime(static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kEpochOffset));
    return true;
}

DateTime DateTime::encodeDate(int year, int month, int day) {
    DateTime out;
    if (!tryEncodeDate(year, month, day, out)) {
        throw ConversionError(QStringLiteral("Invalid argument to date encode"));
    }
    return out;
}

DateTime DateTime::encodeTime(int hour, int minute, int second, int msec) {
    // 24:00:00.000 is accepted as the end of the day and encodes as 1.0; any other time with hour
    // 24 raises.
    const bool midnightAfter = hour == 24 && minute == 0 && second == 0 && msec == 0;
    if (!midnightAfter && (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
                           second > 59 || msec < 0 || msec > 999)) {
        throw ConversionError(QStringLiteral("Invalid argument to time encode"));
    }
    const qint64 total = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    return DateTime(static_cast<double>(total) / kMsecsPerDay);
}

void DateTime::decodeDate(int& year, int& month, int& day) const {
    qint64 dayNumber = 0;
    qint64 msec = 0;
    split(days_, dayNumber, msec);
    // Also catches the marker that split sets for infinite, NaN or huge values.
    if (dayNumber < kMinDays || dayNumber > kMaxDays) {
        year = month = day = 0;
        return;
    }
    civilFromDays(dayNumber + kEpochOffset, year, month, day);
}

void DateTime::decodeTime(int& hour, int& minute, int& second, int& msec) const {
    qint64 dayNumber = 0;
    qint64 ms = 0;
    split(days_, dayNumber, ms);
    // Peels off units from the smallest up: 0.75 is 64800000 ms, then 64800 s, 1080 min and 18 h.
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    second = static_cast<int>(ms % 60);
    ms /= 60;
    minute = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

DateTime DateTime::compose(DateTime date, DateTime time) {
    const double whole = std::trunc(date.days_);
    const double fraction = time.timeOfDay();
    // Before day zero the fraction is subtracted, so day -1 with 0.25 gives -1.25 and not -0.75,
    // which would be a time on day 0.
    return DateTime(whole < 0 ? whole - fraction : whole + fraction);
}

DateTime DateTime::now() {
    return fromQDateTime(QDateTime::currentDateTime());
}

DateTime DateTime::today() {
    return fromQDate(QDate::currentDate());
}

DateTime DateTime::fromQDate(const QDate& value) {
    // An invalid Qt date becomes the default value, day 0, which is the same as 30 December 1899.
    if (!value.isValid()) {
        return DateTime();
    }
    return DateTime(static_cast<double>(value.toJulianDay() - QDate(1899, 12, 30).toJulianDay()));
}

DateTime DateTime::fromQDateTime(const QDateTime& value) {
    if (!value.isValid()) {
        return DateTime();
    }
    const DateTime date = fromQDate(value.date());
    const DateTime time(static_cast<double>(value.time().msecsSinceStartOfDay()) / kMsecsPerDay);
    return compose(date, time);
}

QDate DateTime::toQDate() const {
    int year = 0;
    int month = 0;
    int day = 0;
    decodeDate(year, month, day);
    return year == 0 ? QDate() : QDate(year, month, day);
}

QDateTime DateTime::toQDateTime() const {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    decodeTime(hour, minute, second, msec);
    return QDateTime(toQDate(), QTime(hour, minute, second, msec));
}

}  // namespace zx
