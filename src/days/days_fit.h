#pragma once

#include <string>

#include "day/calendar_date.h"
#include "days/day_check.h"
#include "fit/fitter.h"

// What glommerax-days says of one day: the program loads as written, loads
// once glommerax-fit has fitted it, or does not load even then.
enum class DayMark { Loads, LoadsOnceFitted, No };

struct DayJudgement {
    DayMark mark = DayMark::No;
    // The program as written.
    DayVerdict verdict;
    // Tried only on a day that rejects the program as written.
    FitResult fit;
    bool fitTried = false;
};

class DayJudge {
public:
    explicit DayJudge(const char* sourcePath);

    DayJudgement judge(const CalendarDate& date);

private:
    const char* sourcePath;
    FitSession session;
    bool prepared = false;
};

// The text after the date on a day's line when each day takes one line: a
// rejection gives the first message that rejects the program as written.
std::string oneLineVerdictOf(const DayJudgement& judgement);

// The text after the date when the reasons of a rejection follow on lines
// of their own.
std::string headlineOf(const DayJudgement& judgement);

// Why not even the fit helps, as a line under the reasons; empty when the
// fit was not tried or succeeded.
std::string fitRefusalOf(const DayJudgement& judgement);

// The summary line under the days.
std::string summaryOf(long loading, long fitted, long days, const char* sourcePath);
