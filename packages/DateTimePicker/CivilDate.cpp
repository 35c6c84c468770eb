/*
 * Converts between calendar dates and day counts with integer arithmetic alone, and turns dates
 * into English text. The pickers do their comparing and stepping on day counts and come back to
 * year, month and day for month steps and labels. The functions share no state, and FormatDate
 * finds its weekday by going through the day count.
 */
#include "CivilDate.h"

#include <algorithm>
#include <cstdio>

namespace date_picker {

namespace {

constexpr char const* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
constexpr char const* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

} // namespace

// Howard Hinnant's days_from_civil: eras of 400 years, March-based years.
int64_t DaysFromCivil(CivilDate date) {
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Division rounds toward zero, so negative years are shifted first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t m = date.month;
    // The day within the March-based year, from 0: March 1 gives 0 and January 1 gives (153 * 10 +
    // 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil step by step, from the era to the year, then the month and day.
CivilDate CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives a year from 0 to 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

int Weekday(int64_t days) {
    // Day 0 was a Thursday, hence the 4. The remainder can be negative before 1970: day -5 gives
    // -1, which becomes 6, Saturday.
    const int weekday = int((days + 4) % 7);
    return weekday < 0 ? weekday + 7 : weekday;
}

// The month must be 1 to 12, as it indexes the array unclamped. 2000 is a leap year and 1900 is
// not.
int DaysInMonth(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

CivilDate AddMonths(CivilDate date, int months) {
    const int total = date.year * 12 + (date.month - 1) + months;
    // total counts months from year 0, and negative totals round down. January 1970 less one month
    // is 23639, which gives year 1969 and month 12.
    const int year = total >= 0 ? total / 12 : (total - 11) / 12;
    CivilDate moved{year, total - year * 12 + 1, 1};
    moved.day = std::min(date.day, DaysInMonth(moved.year, moved.month));
    return moved;
}

std::string MonthName(int month) {
    // Clamping keeps the index inside the array; month 0 reads as January and 13 as December.
    return kMonths[std::clamp(month, 1, 12) - 1];
}

std::string WeekdayName(int weekday) {
    return kWeekdays[std::clamp(weekday, 0, 6)];
}

std::string FormatDate(CivilDate date, std::string const& format) {
    const std::string weekday = WeekdayName(Weekday(DaysFromCivil(date)));
    const std::string day = std::to_string(date.day);
    const std::string year = std::to_string(date.year);
    if (format == "longdate") {
        return weekday + ", " + MonthName(date.month) + " " + day + ", " + year;
    }
    if (format == "day month year") {
        return day + " " + MonthName(date.month) + " " + year;
    }
    if (format == "dayofweek day month") {
        return weekday + " " + day + " " + MonthName(date.month);
    }
    // An empty or unknown format ends up here too, with the short date.
    return std::to_string(date.month) + "/" + day + "/" + year;
}

std::string WeekdayHeading(int weekday, std::string const& format) {
    const std::string name = WeekdayName(weekday);
    if (format == "{dayofweek.full}") {
        return name;
    }
    size_t letters = 2;
    if (const auto open = format.find("abbreviated("); open != std::string::npos) {
        // Skips the 12 characters of "abbreviated(" to reach the number. atoi stops at the bracket
        // and gives 0 without digits, which max raises to 1; "abbreviated(3)" turns Sunday into
        // "Sun".
        letters = size_t(std::max(1, std::atoi(format.c_str() + open + 12)));
    }
    // A count beyond the name's length gives the whole name.
    return name.substr(0, letters);
}

} // namespace date_picker
