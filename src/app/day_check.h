#pragma once

#include <cstdint>
#include <string>

#include "day/calendar_date.h"

// Whether a program would load on a given day, found by drawing that day's
// rules and loading the program exactly as the interpreter does, without
// running any of it.
struct DayVerdict {
    bool loads = false;
    // Everything the interpreter would print for the failed load, and the
    // first of those messages alone.
    std::string messages;
    std::string firstMessage;
};

DayVerdict checkProgramOn(const char* sourcePath, const CalendarDate& date);

// The HELP report of a day, as the interpreter prints it.
std::string dailyReportOf(const CalendarDate& date);
