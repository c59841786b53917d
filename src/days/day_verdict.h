#pragma once

#include <string>

#include "day/calendar_date.h"

// Whether a program loads on a given day, as the interpreter's load would
// say it, without running any of it.
struct DayVerdict {
    bool loads = false;
    // Everything the interpreter would print for the load, the entry's
    // closing message included when the load fails.
    std::string messages;
    // What a failed load printed first: the messages of the step that
    // rejected it, without the loader's line message that follows them, or
    // that line message alone when the line itself is the reason. Empty when
    // the program loads.
    std::string firstMessage;
};

// The verdict of a load that printed `messages`: the entry's closing
// message is added when it failed.
DayVerdict verdictOf(bool loads, std::string messages, const std::string& sourcePath);

// The first message of a failed load's output, as DayVerdict describes it.
std::string firstMessageOf(const std::string& messages, const std::string& sourcePath);

// The HELP report of a day, as the interpreter prints it.
std::string dailyReportOf(const CalendarDate& date);
