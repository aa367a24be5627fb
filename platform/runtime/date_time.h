#pragma once

#include <QDateTime>
#include <QString>

#include "platform/runtime/export.h"

namespace zx {

struct FormatSettings;

// Days since 30 December 1899; the fraction is the time of day. Proleptic
// Gregorian, as the suite stores dates.
class ZXRUNTIME_EXPORT DateTime {
  public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : days_(days) {}

    constexpr double days() const { return days_; }
    DateTime dateOnly() const;  // time of day dropped
    double timeOfDay() const;

    // Raises ConversionError for an impossible date.
    static DateTime encodeDate(int year, int month, int day);
    static DateTime encodeTime(int hour, int minute, int second, int msec = 0);
    static bool tryEncodeDate(int year, int month, int day, DateTime& out);
    static bool isValidDate(int year, int month, int day);
    void decodeDate(int& year, int& month, int& day) const;
    void decodeTime(int& hour, int& minute, int& second, int& msec) const;

    // Date of one, time of the other; before 1899-12-30 the time counts away
    // from zero (-1.25 is 29 December 1899 at 06:00), as the suite encodes it.
    static DateTime compose(DateTime date, DateTime time);
    static constexpr double kMinDays = -693593.0;  // 1 January 0001
    static constexpr double kMaxDays = 2958465.0;  // 31 December 9999

    static DateTime now();
    static DateTime today();
    static DateTime fromQDateTime(const QDateTime& value);
    static DateTime fromQDate(const QDate& value);
    QDateTime toQDateTime() const;
    QDate toQDate() const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.days_ == b.days_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.days_ <=> b.days_; }
    DateTime operator+(double days) const { return DateTime(days_ + days); }
    DateTime operator-(double days) const { return DateTime(days_ - days); }

  private:
    double days_ = 0.0;
};

// Text to date and back with the short date format of the settings (or the
// application's when none is given). textToDate reads the numbers in the
// order of that format, joined by the date separator, with an optional time
// after them ("27/11/2019 10:00:00", "27/11/2019 2:15 pm"); two-digit years
// fall within fifty years either side of today. It raises ConversionError
// with the suite's message ("'x' is not a valid date") for a text that is no
// date. dateTimeToText leaves the time out at midnight.
ZXRUNTIME_EXPORT QString dateToText(DateTime value, const FormatSettings* settings = nullptr);
ZXRUNTIME_EXPORT QString dateTimeToText(DateTime value, const FormatSettings* settings = nullptr);
ZXRUNTIME_EXPORT DateTime textToDate(const QString& text, const FormatSettings* settings = nullptr);
ZXRUNTIME_EXPORT bool tryTextToDate(const QString& text, DateTime& out,
                                    const FormatSettings* settings = nullptr);

// The suite's date patterns: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss
// am/pm, "/" as the date separator, ":" as the time separator, quoted literals.
// "dd/mmm/yyyy" gives 05/ene/2024 with Spanish month names.
ZXRUNTIME_EXPORT QString formatDateTime(const QString& pattern, DateTime value,
                                        const FormatSettings* settings = nullptr);

}  // namespace zx
