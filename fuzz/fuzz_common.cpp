/*
 * Gives the fuzz targets a repeatable frame around each input: two bytes become a date, input
 * bytes become files in one working folder, and console output goes to a buffer. A target calls
 * beginRun before its work and endRun after it, because the interpreter, code, names and cells are
 * process-wide and would otherwise carry over into the next input. Outcome counts alone last for
 * the whole process.
 */
#include "fuzz_common.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/console.h"
#include "core/stack_guard.h"
#include "driver/process.h"
#include "interp/cells.h"
#include "interp/code.h"
#include "interp/name_table.h"
#include "state/interpreter.h"

namespace fuzz_support {

namespace {

std::string discarded;
std::map<std::string, long> tallies;

void printTally() {
    std::string line = "tally:";
    for (const auto& [outcome, count] : tallies)
        line += " " + outcome + "=" + std::to_string(count);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The civil date `days` days after 1970-01-01, by the usual era arithmetic.
CalendarDate dateAfterEpoch(long days) {
    // Counts from 0000-03-01, so that a leap day falls at the end of its shifted year. Day 0 gives
    // era 4, year 369 of it and day 306 of that year, hence 1970-01-01. The divisions truncate
    // toward zero, so this relies on `days` not being negative; two bytes give 0 to 65535.
    long shifted = days + 719468;
    long era = shifted / 146097;
    long dayOfEra = shifted - era * 146097;
    long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long monthShifted = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * monthShifted + 2) / 5 + 1);
    int month = static_cast<int>(monthShifted < 10 ? monthShifted + 3 : monthShifted - 9);
    int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    CalendarDate date;
    dateFromYmd(year, month, day, date);
    return date;
}

}  // namespace

void setUpForFiles() {
    stack_guard::armForCurrentThread(size_t{1} << 20);
    workFolder();
    setenv("A", "1", 1);
    setenv("B", "0", 1);
    setenv("C", "", 1);
    setenv("D", "false", 1);
}

void beginRun(const std::string& standardInput) {
    discarded.clear();
    console::captureOutput(&discarded);
    console::provideInput(standardInput);
}

void endRun() {
    // Flushed while the capture is still on, so that pending output lands in the buffer.
    console::flush();
    console::captureOutput(nullptr);
    programCode.clear();
    interpreter.program.deleteAll();
    interpreter.runDepth = 0;
    nameTable.clear();
    cells.clear();
}

CalendarDate datePickedBy(uint8_t high, uint8_t low) {
    return dateAfterEpoch((long{high} << 8) | low);
}

void useRulesPickedBy(uint8_t high, uint8_t low) { startUp(datePickedBy(high, low)); }

const std::string& workFolder() {
    // The initialiser runs once, on the first call; later calls return the same path without
    // another chdir.
    static std::string folder = [] {
        // fuzz/run points TMPDIR into its own work folder and removes it
        // after the run.
        const char* temporary = std::getenv("TMPDIR");
        std::string base = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
        std::string pattern = base + "/glommerax-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        std::string path = made == nullptr ? base : made;
        if (chdir(path.c_str()) != 0) return base;
        return path;
    }();
    return folder;
}

void writeFile(const char* name, std::string_view bytes) {
    std::FILE* file = std::fopen((workFolder() + "/" + name).c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void writeFilesFrom(std::string_view input, std::initializer_list<const char*> names) {
    constexpr std::string_view kCut = "\n=====\n";
    size_t start = 0;
    size_t left = names.size();
    for (const char* name : names) {
        --left;
        // The last name takes everything left, later separators included. "x\n=====\ny" for two
        // names cuts at 1, resumes at 8 and gives "x" and "y".
        size_t cut = left == 0 ? std::string_view::npos : input.find(kCut, start);
        std::string_view part =
            input.substr(start, cut == std::string_view::npos ? cut : cut - start);
        writeFile(name, part);
        // Starting at the input's end makes the next find fail and substr return an empty part,
        // not throw.
        start = cut == std::string_view::npos ? input.size() : cut + kCut.size();
    }
}

bool interpreterLoads(const char* path, const CalendarDate& date, std::string& messages) {
    startUp(date);
    interpreter.program.deleteAll();
    bool loads = false;
    {
        console::Capture capture(messages);
        loads = interpreter.loadProgram(path);
    }
    // Drops only the program; the code, names and cells wait for the caller's endRun.
    interpreter.program.deleteAll();
    return loads;
}

void tally(const char* outcome) {
    // Registered after the counts were made, so run before they go.
    static bool printedAtExit = std::atexit(printTally) == 0;
    (void)printedAtExit;
    ++tallies[outcome];
}

void reportFinding(const std::string& what) {
    std::fprintf(stderr, "\n*** FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    // abort skips atexit handlers, so no tally follows a finding.
    std::abort();
}

}  // namespace fuzz_support
