#pragma once

#include <string>
#include <vector>

#include "day/calendar_date.h"
#include "days/day_judge.h"

struct MarkedDay {
    CalendarDate date;
    DayMark mark;
};

// Month grids in the manner of cal(1), weeks from Sunday, three months side
// by side, each day followed by its mark, and a legend beneath. Days outside
// the list stay blank. In colour when asked (a terminal without NO_COLOR):
// the colour repeats the mark, so nothing is lost without it.
std::string calendarOf(const std::vector<MarkedDay>& days, bool colour);

// Whether standard output wants colour: a terminal, and NO_COLOR unset or
// empty.
bool standardOutputWantsColour();
