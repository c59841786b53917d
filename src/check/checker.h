#pragma once

#include <vector>

#include "check/diagnostic.h"
#include "day/calendar_date.h"

// Every problem of a program on a day, found as the interpreter would load
// it there but going on after each: lines that do not parse, names that
// break the day's rules, instruction types the day does not allow, the
// preprocessor's messages, and warnings for the language's silent traps.
// In the order of the program's lines; warnings included.
std::vector<Diagnostic> checkProgram(const char* sourcePath, const CalendarDate& date);

bool hasErrors(const std::vector<Diagnostic>& diagnostics);
