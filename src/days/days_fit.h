#pragma once

#include <string>

#include <memory>
#include <vector>

#include "day/calendar_date.h"
#include "days/day_check.h"
#include "days/load_model.h"
#include "fit/fitter.h"
#include "reading/program_reading.h"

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

// Judges each day from one reading of the program: the load's verdict from
// the lines the day's rules touch, the reasons from the check of the
// reading, the fit from a session on it. The interpreter's own load, made
// once under no rules, has the last word: when it does not print what the
// reading says it prints, every day is loaded again as the interpreter
// loads it.
class DayJudge {
public:
    explicit DayJudge(const char* sourcePath);

    DayJudgement judge(const CalendarDate& date);
    // Every reason the program does not load as written on the day.
    std::vector<std::string> reasons(const CalendarDate& date);

private:
    const char* sourcePath;
    ProgramReading reading;
    std::unique_ptr<LoadModel> model;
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
