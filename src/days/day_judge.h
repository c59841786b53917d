#pragma once

#include <memory>
#include <string>
#include <vector>

#include "check/check_survey.h"
#include "day/calendar_date.h"
#include "days/day_verdict.h"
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

// Judges each day from one reading of the program, made under no rules in
// a private folder: the load's verdict from the lines the day's rules
// touch, the reasons from the check's survey of the reading, the fit's
// verdict from the spellings and forms the day rejects. Nothing is loaded,
// fitted or checked again day by day, and nothing is written beside the
// source. The interpreter's own parse of the preprocessed text, made once
// under no rules, has the last word: when it does not print what the
// reading says it prints, each day's text is parsed whole as the
// interpreter parses it.
class DayJudge {
public:
    // `withReasons` when reasons() will be asked: the check's survey is then
    // made as the lines are read.
    explicit DayJudge(const char* sourcePath, bool withReasons = false);
    // From a reading already read, which must outlive the judge.
    explicit DayJudge(ProgramReading& reading);

    // False when not even a private folder to preprocess into could be made.
    bool canJudge() const { return reading.source.folderMade; }
    // Why the source could not be read, as errno says; 0 when it could.
    int sourceError() const { return reading.source.sourceError; }
    // False when the program loads on no day, whatever is fitted.
    bool loadsOnSomeDay() const { return prepared; }

    DayJudgement judge(const CalendarDate& date);
    // Every reason the program does not load as written on the day.
    std::vector<std::string> reasons(const CalendarDate& date);

private:
    bool loads(const DayRules& rules, std::string& messages) const;
    void prepare(bool loadsUnderNoRules, const std::string& printed);

    std::unique_ptr<ProgramReading> ownReading;
    ProgramReading& reading;
    const char* sourcePath;
    std::unique_ptr<LoadModel> model;
    std::unique_ptr<CheckSurvey> survey;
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
