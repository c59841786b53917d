#include "app/day_check.h"

#include "app/interpreter.h"
#include "app/process.h"
#include "core/console.h"

namespace {

// The loader's own message for the failing line; any message before it came
// from the step that rejected the line.
constexpr const char kLineMessage[] = "ERROR in line ";
constexpr const char kEntryMessage[] = "UNABLE TO READ FILE ";

std::string firstMessageOf(const std::string& messages) {
    size_t end = messages.find(kLineMessage);
    // When the line itself is the reason, or no line was reached, the first
    // message runs to the entry's.
    if (end == 0 || end == std::string::npos) end = messages.find(kEntryMessage);
    return messages.substr(0, end);
}

}  // namespace

DayVerdict checkProgramOn(const char* sourcePath, const CalendarDate& date) {
    startUp(date);
    DayVerdict verdict;
    console::captureOutput(&verdict.messages);
    verdict.loads = interpreter.loadProgram(sourcePath);
    if (!verdict.loads) console::print("%s%s", kEntryMessage, sourcePath);
    console::flush();
    console::captureOutput(nullptr);
    interpreter.program.deleteAll();
    if (!verdict.loads) verdict.firstMessage = firstMessageOf(verdict.messages);
    return verdict;
}

std::string dailyReportOf(const CalendarDate& date) {
    startUp(date);
    std::string report;
    console::captureOutput(&report);
    interpreter.printDailyReport();
    console::flush();
    console::captureOutput(nullptr);
    return report;
}
