#pragma once

#include <functional>
#include <string>

#include "day/calendar_date.h"

namespace fit_support {

CalendarDate dateOf(int year, int month, int day);

// Loads the program text in-process, as the loader parses it, and runs it
// with the given input: on the day's rules, or with every rule off when no
// day is given. Answers what it printed, or "not loaded: " and the messages.
std::string runText(const std::string& text, const std::string& input,
                    const CalendarDate* day = nullptr);

// The first day on or after `from`, within three years, whose rules satisfy
// `wanted`; the rules of that day are then in force.
CalendarDate firstDayWhere(const std::function<bool()>& wanted,
                           CalendarDate from = dateOf(2027, 1, 1));

}  // namespace fit_support
