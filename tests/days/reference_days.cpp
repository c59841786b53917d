/*
 * Judges a program on one day in two separate ways. One loads it into the global interpreter and
 * turns the outcome and the captured messages into a verdict; the other runs the checker and boils
 * its diagnostics down to a list of reasons.
 */
#include "days/reference_days.h"

#include <set>

#include "check/checker.h"
#include "core/console.h"
#include "driver/process.h"
#include "state/interpreter.h"

DayVerdict checkProgramOn(const char* sourcePath, const CalendarDate& date) {
    // Must come before the load, which is judged by the rules of this date.
    startUp(date);
    std::string messages;
    bool loads = false;
    {
        // The inner block ends the capture before messages is moved into the verdict.
        console::Capture capture(messages);
        loads = interpreter.loadProgram(sourcePath);
    }
    // Nothing runs: what the load built is released before the next day.
    interpreter.program.deleteAll();
    return verdictOf(loads, std::move(messages), sourcePath);
}

std::vector<std::string> reasonsOfRejection(const char* sourcePath, const CalendarDate& date) {
    return reasonsAmong(checkProgram(sourcePath, date, FitNote::LeftOut));
}

// Only errors are reasons.
std::vector<std::string> reasonsAmong(const std::vector<Diagnostic>& diagnostics) {
    std::vector<std::string> reasons;
    std::set<std::string> seen;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity != Severity::Error) continue;
        // The message alone decides what is a duplicate, so the same error at a later place is
        // dropped and the first one keeps its position.
        if (!seen.insert(diagnostic.message).second) continue;
        reasons.push_back(formatReason(diagnostic));
    }
    return reasons;
}
