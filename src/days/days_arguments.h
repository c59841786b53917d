#pragma once

#include <string>

#include "day/calendar_date.h"
#include "days/days_run.h"

// The instructions --trace shows when it is given no number.
constexpr long kDefaultTraceLimit = 10000;

// What glommerax-days was asked to do.
struct DaysRequest {
    const char* source = nullptr;
    long days = 30;
    bool haveDays = false;
    CalendarDate from = localDate();
    bool haveFrom = false;
    CalendarDate rulesDate;
    bool haveRules = false;
    CalendarDate runDate;
    bool haveRun = false;
    bool traceErrors = false;
    // --trace[=N]: the run traced, at most traceLimit instructions of it.
    bool trace = false;
    long traceLimit = kDefaultTraceLimit;
    TraceFormat traceFormat = TraceFormat::Text;
    // The short form of a rejected day: its first message alone.
    bool first = false;
    // Month grids in place of a line a day.
    bool calendar = false;
    bool help = false;
    bool version = false;
};

extern const char kDaysUsage[];

// Empty when the arguments make a request; else what was wrong with them,
// as a short sentence without a final full stop.
std::string parseDaysArguments(int argc, char** argv, DaysRequest& request);
