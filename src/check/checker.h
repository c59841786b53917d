#pragma once

#include <vector>

#include "check/diagnostic.h"
#include "day/calendar_date.h"

// Every problem of a program on a day, found as the interpreter would load
// it there but going on after each: lines that do not parse, names that
// break the day's rules, instruction types the day does not allow, the
// preprocessor's messages, and warnings for the language's silent traps.
// In the order of the program's lines; warnings included.
//
// The note that points to glommerax-fit asks the fitter first, which fits
// the program's reading to the day; a caller that wants the errors alone leaves it out.
enum class FitNote { Asked, LeftOut };
// Every place of a name or type reported at its first use is listed in the
// diagnostic's `uses`, or left out where no report shows them.
enum class Uses { Listed, LeftOut };
std::vector<Diagnostic> checkProgram(const char* sourcePath, const CalendarDate& date,
                                     FitNote fitNote = FitNote::Asked);

// The same of a program read already, as the check reads it, which a caller
// may go on judging from: no HELP is looked for.
class ProgramReading;
std::vector<Diagnostic> checkReading(ProgramReading& reading, const CalendarDate& date,
                                     FitNote fitNote = FitNote::Asked, Uses uses = Uses::Listed);

// Whether any of the diagnostics is an error.
bool hasErrors(const std::vector<Diagnostic>& diagnostics);
