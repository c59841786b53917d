#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "day/calendar_date.h"

// Shared by the fuzz targets: a quiet console, the process-wide state put
// back after every input, and the daily rules chosen by the input.
namespace fuzz_support {

// For targets that read files: the stack guard armed, the working folder
// made and entered, and the environment variables that section conditions
// test set, so that both truth values are reachable.
void setUpForFiles();

// Output is collected and thrown away; input comes from the given text.
void beginRun(const std::string& standardInput);
void endRun();

// The date picked by two bytes of the input: that many days after
// 1970-01-01 (up to June 2149), so that inputs explore many days' rules and
// a seed can name the very day its program was written for.
CalendarDate datePickedBy(uint8_t high, uint8_t low);
// Draws the rules of that date.
void useRulesPickedBy(uint8_t high, uint8_t low);

// A fresh working folder for files the input writes; entered with chdir.
const std::string& workFolder();

// The bytes as the file of that name in the working folder.
void writeFile(const char* name, std::string_view bytes);

// The input cut at each line "=====" into the named files of the working
// folder, in order; the last takes the rest, and a name no part is left for
// gets an empty file.
void writeFilesFrom(std::string_view input, std::initializer_list<const char*> names);

// The interpreter's own load of the file under the rules of the date, as
// glommerax loads it, with everything it printed; nothing of it runs, and
// nothing it built is kept.
bool interpreterLoads(const char* path, const CalendarDate& date, std::string& messages);

// Counts an outcome of an input; at exit every count is written to
// standard error on one line "tally: outcome=count ...", so that a run shows
// how often each comparison was made at all.
void tally(const char* outcome);

// A companion that contradicts the interpreter is a finding like a crash:
// the report goes to standard error and the process aborts, so that
// libFuzzer keeps the input.
[[noreturn]] void reportFinding(const std::string& what);

}  // namespace fuzz_support
