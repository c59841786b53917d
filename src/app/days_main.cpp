// glommerax-days: on which of the coming days does a program load?
//
//   glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD] [--calendar]
//   glommerax-days --rules YYYY-MM-DD
#include <strings.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/day_check.h"
#include "app/days_calendar.h"
#include "app/days_fit.h"
#include "core/console.h"
#include "core/stack_guard.h"

namespace {

const char kUsage[] =
    "usage: glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD] [--calendar]\n"
    "       glommerax-days --rules YYYY-MM-DD\n";

const char kHelp[] =
    "For each of DAYS local dates (30 unless given, at most 36600), from today\n"
    "or from the date after --from, tells whether SOURCE loads on that day, and\n"
    "when it does not, the first message that rejects it and whether it loads\n"
    "once glommerax-fit has fitted it to that day. --calendar shows the days as\n"
    "month grids instead. Nothing of the program runs; the preprocessed file\n"
    "SOURCE,opp is written as glommerax writes it.\n"
    "--rules prints the report that glommerax HELP prints on that date.\n";

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr long kMaxDays = 36600;

struct Request {
    const char* source = nullptr;
    long days = 30;
    bool haveDays = false;
    CalendarDate from = localDate();
    bool haveFrom = false;
    CalendarDate rulesDate;
    bool haveRules = false;
    bool help = false;
    bool calendar = false;
};

bool parseDayCount(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out >= 1 && out <= kMaxDays;
}

bool isOption(const char* argument, const char* name) { return std::strcmp(argument, name) == 0; }

// A date option takes the next argument, which must be a real date.
bool parseDateOption(int argc, char** argv, int& i, CalendarDate& date, bool& seen) {
    if (seen || i + 1 >= argc) return false;
    seen = true;
    return parseIsoDate(argv[++i], date);
}

bool parseArgument(int argc, char** argv, int& i, Request& request) {
    const char* argument = argv[i];
    if (isOption(argument, "--help") || isOption(argument, "-h")) {
        request.help = true;
        return true;
    }
    if (isOption(argument, "--calendar")) {
        request.calendar = true;
        return true;
    }
    if (isOption(argument, "--rules")) {
        return parseDateOption(argc, argv, i, request.rulesDate, request.haveRules);
    }
    if (isOption(argument, "--from")) {
        return parseDateOption(argc, argv, i, request.from, request.haveFrom);
    }
    // Anything else that looks like an option is a mistake, not a file name.
    if (argument[0] == '-' && argument[1] == '-') return false;
    if (request.source == nullptr) {
        request.source = argument;
        return true;
    }
    if (request.haveDays) return false;
    request.haveDays = true;
    return parseDayCount(argument, request.days);
}

// addDays answers the default date for a day past 9999-12-31, so a span that
// would run past the calendar ends before the day it started on.
bool spanFitsTheCalendar(const Request& request) {
    CalendarDate last = addDays(request.from, static_cast<int>(request.days - 1));
    return last.yearsSince1900 >= request.from.yearsSince1900;
}

bool parseArguments(int argc, char** argv, Request& request) {
    for (int i = 1; i < argc; ++i) {
        if (!parseArgument(argc, argv, i, request)) return false;
    }
    if (request.help) return true;
    if (request.haveRules) {
        return request.source == nullptr && !request.haveFrom && !request.calendar;
    }
    // glommerax takes HELP, in any letter case, for the report and never
    // loads a file of that name; --rules is the way to that report.
    if (request.source == nullptr || strcasecmp(request.source, "HELP") == 0) return false;
    return spanFitsTheCalendar(request);
}

void printDate(const CalendarDate& date) {
    console::print("%04d-%02d-%02d %s", date.yearsSince1900 + 1900, date.month, date.dayOfMonth,
                   kWeekdays[date.dayOfWeek]);
}

void reportDays(const Request& request) {
    DayJudge judge(request.source);
    std::vector<MarkedDay> marked;
    long loadingDays = 0;
    long fittedDays = 0;
    for (long day = 0; day < request.days; ++day) {
        CalendarDate date = addDays(request.from, static_cast<int>(day));
        std::string text;
        DayMark mark = judge.judge(date, text);
        if (request.calendar) {
            marked.push_back({date, mark});
        } else {
            printDate(date);
            console::print("  %s\n", text.c_str());
        }
        if (mark == DayMark::Loads) ++loadingDays;
        if (mark == DayMark::LoadsOnceFitted) ++fittedDays;
    }
    if (request.calendar) {
        console::writeText(calendarOf(marked, standardOutputWantsColour()).c_str());
    }
    console::print("%s\n",
                   summaryOf(loadingDays, fittedDays, request.days, request.source).c_str());
}

void runRequest(void* raw) {
    const auto* request = static_cast<const Request*>(raw);
    if (request->help) {
        console::writeText(kUsage);
        console::writeText(kHelp);
    } else if (request->haveRules) {
        console::writeText(dailyReportOf(request->rulesDate).c_str());
    } else {
        reportDays(*request);
    }
    console::flush();
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    if (!parseArguments(argc, argv, request)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // As in the interpreter: a reader that goes away ends the process
    // quietly, and a closed stream never lends its number to a file.
    std::signal(SIGPIPE, SIG_IGN);
    console::reserveStandardStreams();
    // Loading nests as deeply as the interpreter's loading does.
    stack_guard::runOnLargeStack(runRequest, &request);
    return 0;
}
