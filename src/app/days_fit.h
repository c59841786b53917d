#pragma once

#include <string>

#include "app/day_check.h"
#include "day/calendar_date.h"
#include "fit/fitter.h"

// What glommerax-days says of one day: the program loads as written, loads
// once glommerax-fit has fitted it, or does not load even then.
enum class DayMark { Loads, LoadsOnceFitted, No };

class DayJudge {
public:
    explicit DayJudge(const char* sourcePath);

    // The mark for the day and the text that follows the date on its line.
    DayMark judge(const CalendarDate& date, std::string& text);

private:
    const char* sourcePath;
    FitSession session;
    bool prepared = false;
};

// The summary line under the days.
std::string summaryOf(long loading, long fitted, long days, const char* sourcePath);
