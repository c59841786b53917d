#pragma once

#include <string>
#include <vector>

#include "day/calendar_date.h"

class DayJudge;

// How many days, from the day asked on, the next step is looked for.
constexpr int kNextStepDays = 366;

// Where to go when a program does not load on the day asked: the nearest
// day, of kNextStepDays from that day on, on which it loads as written, and
// the nearest on which it is rejected as written but loads once fitted.
struct NextStep {
    CalendarDate from;
    bool loadsAsWritten = false;
    CalendarDate asWritten;
    bool loadsOnceFitted = false;
    CalendarDate onceFitted;
    // It loads on no day, whatever is fitted: its own mistakes come first.
    bool loadsOnNoDay = false;
};

// `program` names the companion in the progress shown on a terminal.
NextStep nextStepFrom(DayJudge& judge, const CalendarDate& date,
                      const char* program = "glommerax-days");

// The step in words, with the command that runs the program there: a line
// for the day as written, then one for the day once fitted; for a program
// that loads on no day, the one command that shows its mistakes.
std::vector<std::string> nextStepLines(const NextStep& step, const char* sourcePath);

// Where the fit's command puts the program fitted to the day.
std::string fittedName(const std::string& sourcePath, const std::string& day);

// A path as a shell reads it back: as it is when it holds nothing a shell
// reads otherwise, else in single quotes.
std::string shellWord(const std::string& path);
