#pragma once
// Dates on the proleptic Gregorian calendar as the pickers count them: a day is a number
// of days since 1970-01-01, whatever the time zone; a date's names are English, as the
// script's own date formats are.

#include <cstdint>
#include <string>

namespace date_picker {

struct CivilDate {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    bool operator==(CivilDate const&) const = default;
};

int64_t DaysFromCivil(CivilDate date);
CivilDate CivilFromDays(int64_t days);
// 0 for Sunday to 6 for Saturday.
int Weekday(int64_t days);
int DaysInMonth(int year, int month);
// The same day of the month `months` later (or earlier), kept within that month.
CivilDate AddMonths(CivilDate date, int months);

std::string MonthName(int month);
std::string WeekdayName(int weekday);

// The date as the script's dateFormat names it: "shortdate" (1/3/2027, the default),
// "longdate" (Sunday, January 3, 2027), "day month year" (3 January 2027) or
// "dayofweek day month" (Sunday 3 January).
std::string FormatDate(CivilDate date, std::string const& format);
// A weekday's heading as dayOfWeekFormat gives it: "{dayofweek.abbreviated(N)}" (its first
// N letters, 2 by default) or "{dayofweek.full}".
std::string WeekdayHeading(int weekday, std::string const& format);

} // namespace date_picker
