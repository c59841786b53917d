#include "day/calendar_date.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Days since 1970-01-01 (a Thursday) of a valid date, for the day of the week.
long daysSinceEpoch(int year, int month, int day) {
    // The civil-from-days inverse: shift the year to start in March.
    long y = year - (month <= 2 ? 1 : 0);
    long era = (y >= 0 ? y : y - 399) / 400;
    long yearOfEra = y - era * 400;
    long monthShifted = month > 2 ? month - 3 : month + 9;
    long dayOfYear = (153 * monthShifted + 2) / 5 + day - 1;
    long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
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

bool dateFromYmd(int year, int month, int day, CalendarDate& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > daysInMonth(year, month)) return false;
    int dayOfYear = day - 1;
    for (int m = 1; m < month; ++m) dayOfYear += daysInMonth(year, m);
    long weekday = (daysSinceEpoch(year, month, day) + 4) % 7;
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

}  // namespace

bool parseIsoDate(const char* text, CalendarDate& out) {
    if (std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return false;
    int year = digitsAt(text, 4);
    int month = digitsAt(text + 5, 2);
    int day = digitsAt(text + 8, 2);
    if (year < 0 || month < 0 || day < 0) return false;
    return dateFromYmd(year, month, day, out);
}

CalendarDate addDays(const CalendarDate& date, int days) {
    int year = date.yearsSince1900 + 1900;
    int month = date.month;
    int day = date.dayOfMonth;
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
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.yearsSince1900 + 1900, date.month,
                  date.dayOfMonth);
    return text;
}
