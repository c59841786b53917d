#pragma once

#include <string>
#include <vector>

#include "day/calendar_date.h"

// Every reason a program does not load on a day, as glommerax-check finds
// them: each distinct error once, at its first place, as
// FILE:LINE:COLUMN: text.
std::vector<std::string> reasonsOfRejection(const char* sourcePath, const CalendarDate& date);

// The same of the check's diagnostics.
struct Diagnostic;
std::vector<std::string> reasonsAmong(const std::vector<Diagnostic>& diagnostics);

// Empty when the source can be read; else why not, as the system says it.
std::string whySourceIsUnreadable(const char* sourcePath);
