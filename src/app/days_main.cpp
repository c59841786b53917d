// glommerax-days: on which of the coming days does a program load?
//
//   glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD]
//   glommerax-days --rules YYYY-MM-DD
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/day_check.h"
#include "core/stack_guard.h"

namespace {

const char kUsage[] =
    "usage: glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD]\n"
    "       glommerax-days --rules YYYY-MM-DD\n";

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr long kMaxDays = 36600;

struct Request {
    const char* source = nullptr;
    long days = 30;
    CalendarDate from = localDate();
    bool rulesOnly = false;
    CalendarDate rulesDate;
};

bool parseDayCount(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out >= 1 && out <= kMaxDays;
}

bool parseArguments(int argc, char** argv, Request& request) {
    bool haveCount = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--rules") == 0 || std::strcmp(argument, "--from") == 0) {
            if (i + 1 >= argc) return false;
            CalendarDate& target =
                argument[2] == 'r' ? request.rulesDate : request.from;
            if (!parseIsoDate(argv[++i], target)) return false;
            if (argument[2] == 'r') request.rulesOnly = true;
        } else if (request.source == nullptr) {
            request.source = argument;
        } else if (!haveCount && parseDayCount(argument, request.days)) {
            haveCount = true;
        } else {
            return false;
        }
    }
    return request.rulesOnly ? request.source == nullptr : request.source != nullptr;
}

void printDate(const CalendarDate& date) {
    std::printf("%04d-%02d-%02d %s", date.yearsSince1900 + 1900, date.month, date.dayOfMonth,
                kWeekdays[date.dayOfWeek]);
}

// A message may hold a line break of its own; keep each verdict on one line.
std::string onOneLine(const std::string& text) {
    std::string flat;
    for (char c : text) flat += c == '\n' ? ' ' : c;
    return flat;
}

int reportDays(const Request& request) {
    int loadingDays = 0;
    for (long day = 0; day < request.days; ++day) {
        CalendarDate date = addDays(request.from, static_cast<int>(day));
        DayVerdict verdict = checkProgramOn(request.source, date);
        printDate(date);
        if (verdict.loads) {
            ++loadingDays;
            std::printf("  loads\n");
        } else {
            std::printf("  rejected: %s\n", onOneLine(verdict.firstMessage).c_str());
        }
    }
    std::printf("%d of %ld days load %s\n", loadingDays, request.days, request.source);
    return 0;
}

struct Run {
    Request request;
    int status = 0;
};

void runRequest(void* raw) {
    auto* run = static_cast<Run*>(raw);
    if (run->request.rulesOnly) {
        std::fputs(dailyReportOf(run->request.rulesDate).c_str(), stdout);
        return;
    }
    run->status = reportDays(run->request);
}

}  // namespace

int main(int argc, char** argv) {
    Run run;
    if (!parseArguments(argc, argv, run.request)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    stack_guard::runOnLargeStack(runRequest, &run);
    return run.status;
}
