#pragma once

#include <string>
#include <vector>

#include "check/diagnostic.h"
#include "day/calendar_date.h"
#include "days/day_verdict.h"

// How glommerax-days judged a day before it judged every day from one
// reading: the program loaded exactly as the interpreter loads it, and
// checked again, day by day. The reference that the new way must agree
// with, byte for byte.

// Draws the day's rules and loads the program as the interpreter does,
// SOURCE,opp beside it and all, without running any of it.
DayVerdict checkProgramOn(const char* sourcePath, const CalendarDate& date);

// Every reason a program does not load on a day, as glommerax-check finds
// them: each distinct error once, at its first place.
std::vector<std::string> reasonsOfRejection(const char* sourcePath, const CalendarDate& date);

// The same of the check's diagnostics.
std::vector<std::string> reasonsAmong(const std::vector<Diagnostic>& diagnostics);
