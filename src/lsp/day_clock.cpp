/*
 * Reads the system's clocks in milliseconds and converts between such moments and local calendar
 * time. The conversions go through the C library's broken-down time, whose years count from 1900
 * and months from 0.
 */
#include "lsp/day_clock.h"

#include <cstdio>
#include <ctime>

namespace {

int64_t readClock(clockid_t id) {
    timespec now{};
    clock_gettime(id, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::tm localTimeAt(int64_t wallMs) {
    time_t seconds = static_cast<time_t>(wallMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

// Only the wall clock is shifted; waiting times stay true.
int64_t SystemClock::wallMs() const { return readClock(CLOCK_REALTIME) + shift; }

int64_t SystemClock::steadyMs() const { return readClock(CLOCK_MONOTONIC); }

CalendarDate localDateAt(int64_t wallMs) {
    std::tm local = localTimeAt(wallMs);
    CalendarDate date;
    dateFromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
    return date;
}

int64_t nextLocalMidnight(int64_t wallMs) {
    std::tm local = localTimeAt(wallMs);
    // May give day 32; mktime carries it over, so 32 January becomes 1 February.
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out daylight saving, so days of 23 or 25 hours come out right.
    local.tm_isdst = -1;
    time_t midnight = mktime(&local);
    if (midnight == static_cast<time_t>(-1)) return wallMs + 24 * 3600 * 1000;
    return static_cast<int64_t>(midnight) * 1000;
}

bool parseLocalTime(const char* text, int64_t& wallMs) {
    std::tm local{};
    char end = '\0';
    // Exactly six fields: a seventh means that something follows the seconds.
    if (text == nullptr ||
        std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &end) != 6) {
        return false;
    }
    CalendarDate date;
    // Checked before mktime, which would quietly turn 30 February into a day in March.
    if (!dateFromYmd(local.tm_year, local.tm_mon, local.tm_mday, date)) return false;
    if (local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 59) return false;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    time_t seconds = mktime(&local);
    if (seconds == static_cast<time_t>(-1)) return false;
    wallMs = static_cast<int64_t>(seconds) * 1000;
    return true;
}
