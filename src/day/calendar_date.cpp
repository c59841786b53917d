/*
 * Builds calendar dates from the clock, from numbers or from text, and turns them back into text.
 * Parsed text goes through readYmd for its shape and then dateFromYmd, which checks that the day
 * exists and works out the day of the year and of the week. whyNotADate repeats those checks one
 * by one to name the first that fails. addDays also ends in dateFromYmd, so its derived fields
 * match the new date.
 */
#include "day/calendar_date.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; callers check it first.
int daysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Days since 1970-01-01 (a Thursday) of a valid date, for the day of the week.
long daysSinceEpoch(int year, int month, int day) {
    // The civil-from-days inverse: shift the year to start in March.
    long y = year - (month <= 2 ? 1 : 0);
    // Rounds down for negative years too, so yearOfEra stays within 0 to 399.
    long era = (y >= 0 ? y : y - 399) / 400;
    long yearOfEra = y - era * 400;
    long monthShifted = month > 2 ? month - 3 : month + 9;
    // Gives the days before each month in a year that starts in March: 0 for March, 31 for April,
    // 61 for May. February comes last, so a leap day shifts no other month.
    long dayOfYear = (153 * monthShifted + 2) / 5 + day - 1;
    long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and dayOfEra 135080,
    // together 719468, so the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

CalendarDate localDate() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    CalendarDate date;
    date.yearsSince1900 = parts.tm_year;
    date.dayOfYear = parts.tm_yday;
    date.dayOfWeek = parts.tm_wday;
    date.month = parts.tm_mon + 1;
    date.dayOfMonth = parts.tm_mday;
    return date;
}

// On failure `out` is left as it was.
bool dateFromYmd(int year, int month, int day, CalendarDate& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > daysInMonth(year, month)) return false;
    int dayOfYear = day - 1;
    // For March 1st 2024 this adds 31 and 29 to 0, giving 60.
    for (int m = 1; m < month; ++m) dayOfYear += daysInMonth(year, m);
    long weekday = (daysSinceEpoch(year, month, day) + 4) % 7;
    // The remainder of a negative number is negative: 1969-12-27 is day -5, which gives -1 and
    // becomes 6, a Saturday.
    if (weekday < 0) weekday += 7;
    out.yearsSince1900 = year - 1900;
    out.dayOfYear = dayOfYear;
    out.dayOfWeek = static_cast<int>(weekday);
    out.month = month;
    out.dayOfMonth = day;
    return true;
}

namespace {

// The number written by `count` digits at `text`, or -1 when any of them is
// not a digit: no sign, no blank, no shorter form.
int digitsAt(const char* text, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The three numbers of a text of the shape YYYY-MM-DD, whether or not they
// make a date; false for any other text.
bool readYmd(const char* text, int& year, int& month, int& day) {
    // The length is tested first, so the fixed positions read here and below lie within the text.
    if (std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
    year = digitsAt(text, 4);
    month = digitsAt(text + 5, 2);
    day = digitsAt(text + 8, 2);
    return year >= 0 && month >= 0 && day >= 0;
}

const char* const kMonthNames[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

}  // namespace

bool parseIsoDate(const char* text, CalendarDate& out) {
    int year = 0, month = 0, day = 0;
    return readYmd(text, year, month, day) && dateFromYmd(year, month, day, out);
}

std::string whyNotADate(const char* text) {
    int year = 0, month = 0, day = 0;
    std::string shown = std::string(text) + ": ";
    if (!readYmd(text, year, month, day)) return shown + "not a date YYYY-MM-DD";
    if (year < 1) return shown + "the calendar starts in year 1";
    // Must come before daysInMonth, which would index its table with the bad month.
    if (month < 1 || month > 12) return shown + "there is no month " + std::to_string(month);
    if (day < 1) return shown + "there is no day 0";
    int days = daysInMonth(year, month);
    if (day <= days) return "";
    std::string reason = shown + kMonthNames[month - 1] + " has " + std::to_string(days) + " days";
    // Only February's length depends on the year, so only its message names one.
    return month == 2 ? reason + " in " + std::to_string(year) : reason;
}

CalendarDate addDays(const CalendarDate& date, int days) {
    int year = date.yearsSince1900 + 1900;
    int month = date.month;
    int day = date.dayOfMonth;
    // Takes one step per day, so the cost grows with `days`; zero or a negative count leaves the
    // date unchanged.
    for (int i = 0; i < days; ++i) {
        if (++day > daysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    CalendarDate result;
    dateFromYmd(year, month, day, result);
    return result;
}

std::string isoDate(const CalendarDate& date) {
    // Large enough for three 32-bit ints of any value, as the widths in the format are only
    // minimums.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.yearsSince1900 + 1900, date.month,
                  date.dayOfMonth);
    return text;
}
