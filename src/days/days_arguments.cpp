#include "days/days_arguments.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "driver/date_argument.h"

const char kDaysUsage[] =
    "usage: glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD] [--first] [--calendar]\n"
    "       glommerax-days --rules YYYY-MM-DD\n"
    "       glommerax-days --run YYYY-MM-DD [--trace-errors] [--trace[=N]] SOURCE\n";

namespace {

constexpr long kMaxDays = 36600;

bool isWholeDayCount(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out >= 1 && out <= kMaxDays;
}

// --trace, or --trace=N with N a whole number of instructions: the option
// with an optional value, written only joined to it.
std::string readTraceOption(const std::string& argument, DaysRequest& request) {
    if (request.trace) return "--trace given twice";
    request.trace = true;
    if (argument == "--trace") return "";
    const char* text = argument.c_str() + std::strlen("--trace=");
    char* end = nullptr;
    errno = 0;
    request.traceLimit = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || request.traceLimit < 0 ||
        !std::isdigit(static_cast<unsigned char>(*text))) {
        return "--trace=N takes a whole number of instructions";
    }
    return "";
}

// A date option takes the next argument, which must be a real date.
std::string readDateOption(int argc, char** argv, int& i, CalendarDate& date, bool& seen) {
    std::string option = argv[i];
    if (seen) return option + " given twice";
    seen = true;
    return readDateArgument(option.c_str(), i + 1 < argc ? argv[++i] : nullptr, date);
}

std::string readArgument(int argc, char** argv, int& i, DaysRequest& request) {
    std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
        request.help = true;
        return "";
    }
    if (argument == "--first") {
        request.first = true;
        return "";
    }
    if (argument == "--calendar") {
        request.calendar = true;
        return "";
    }
    if (argument == "--trace-errors") {
        request.traceErrors = true;
        return "";
    }
    if (argument == "--trace" || argument.rfind("--trace=", 0) == 0) {
        return readTraceOption(argument, request);
    }
    if (argument == "--rules") {
        return readDateOption(argc, argv, i, request.rulesDate, request.haveRules);
    }
    if (argument == "--from") return readDateOption(argc, argv, i, request.from, request.haveFrom);
    if (argument == "--run") return readDateOption(argc, argv, i, request.runDate, request.haveRun);
    // Anything else that looks like an option is a mistake, not a file name.
    if (argument.rfind("--", 0) == 0) return "unknown option " + argument;
    if (request.source == nullptr) {
        request.source = argv[i];
        return "";
    }
    if (request.haveDays) return "one SOURCE and one DAYS at most, not also " + argument;
    request.haveDays = true;
    if (!isWholeDayCount(argv[i], request.days)) {
        return "DAYS must be a whole number from 1 to " + std::to_string(kMaxDays);
    }
    return "";
}

// addDays answers the default date for a day past 9999-12-31, so a span that
// would run past the calendar ends before the day it started on.
bool spanFitsTheCalendar(const DaysRequest& request) {
    CalendarDate last = addDays(request.from, static_cast<int>(request.days - 1));
    return last.yearsSince1900 >= request.from.yearsSince1900;
}

std::string checkRules(const DaysRequest& request) {
    if (request.source != nullptr || request.haveFrom || request.haveRun || request.first ||
        request.calendar || request.traceErrors || request.trace) {
        return "--rules takes a date and nothing else";
    }
    return "";
}

std::string checkRun(const DaysRequest& request) {
    if (request.haveDays || request.haveFrom || request.first || request.calendar) {
        return "--run takes a date, a SOURCE, --trace-errors and --trace, nothing else";
    }
    if (request.source == nullptr) return "--run needs a SOURCE";
    return "";
}

// glommerax takes HELP, in any letter case, for the report and never loads
// a file of that name; --rules is the way to that report.
std::string checkDays(const DaysRequest& request) {
    if (request.traceErrors) return "--trace-errors goes with --run";
    if (request.trace) return "--trace goes with --run";
    if (request.source == nullptr) return "no SOURCE given";
    if (strcasecmp(request.source, "HELP") == 0) {
        return "SOURCE cannot be HELP, which glommerax takes for its report: use --rules";
    }
    if (!spanFitsTheCalendar(request)) return "the days would run past 9999-12-31";
    return "";
}

}  // namespace

std::string parseDaysArguments(int argc, char** argv, DaysRequest& request) {
    for (int i = 1; i < argc; ++i) {
        std::string mistake = readArgument(argc, argv, i, request);
        if (!mistake.empty()) return mistake;
    }
    if (request.help) return "";
    if (request.haveRules) return checkRules(request);
    if (request.haveRun) return checkRun(request);
    return checkDays(request);
}
