#pragma once

#include <string>

#include "day/calendar_date.h"

// Reads the date that follows a command-line option. Empty when `text` is a
// real date YYYY-MM-DD; else what was wrong, in the words the tools print:
// "no such date 2026-02-30" for a date of the right shape that does not
// exist, "--from takes a date YYYY-MM-DD" for anything else (none at all
// included, when `text` is null).
std::string readDateArgument(const char* option, const char* text, CalendarDate& out);
