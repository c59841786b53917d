#include "days/day_verdict.h"

#include "core/console.h"
#include "driver/process.h"
#include "lang/messages.h"
#include "state/interpreter.h"

namespace {

constexpr const char* kEntryMessage = messages::kUnableToReadFile;
constexpr const char kLineMessage[] = "ERROR in line ";
// The loader's line message is the one message with a line break in it: the
// line it quotes was cut at its line feed, and no other message quotes more
// than one line. So this finds it however the texts quoted before it read.
constexpr const char kLineMessageBreak[] = "\n>> \"";

std::string withoutSuffix(const std::string& text, const std::string& suffix) {
    bool endsWithSuffix = text.size() >= suffix.size() &&
                          text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    return endsWithSuffix ? text.substr(0, text.size() - suffix.size()) : text;
}

}  // namespace

std::string firstMessageOf(const std::string& messages, const std::string& sourcePath) {
    std::string reasons = withoutSuffix(messages, kEntryMessage + sourcePath);
    size_t lineBreak = reasons.find(kLineMessageBreak);
    if (lineBreak == std::string::npos) return reasons;
    size_t lineMessage = reasons.rfind(kLineMessage, lineBreak);
    if (lineMessage == std::string::npos || lineMessage == 0) return reasons;
    return reasons.substr(0, lineMessage);
}

DayVerdict verdictOf(bool loads, std::string messages, const std::string& sourcePath) {
    DayVerdict verdict;
    verdict.loads = loads;
    verdict.messages = std::move(messages);
    if (loads) return verdict;
    verdict.messages += kEntryMessage + sourcePath;
    verdict.firstMessage = firstMessageOf(verdict.messages, sourcePath);
    return verdict;
}

std::string dailyReportOf(const CalendarDate& date) {
    startUp(date);
    std::string report;
    {
        console::Capture capture(report);
        interpreter.printDailyReport();
    }
    return report;
}
