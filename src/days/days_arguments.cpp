/*
 * Turns the command line into a DaysRequest or a one-sentence mistake. parseDaysArguments() has
 * the options read against a table, then lets the take functions fill the request one after
 * another, stopping at the first mistake. What remains is a choice between three uses, for the
 * rules, a run or a list of days, and the matching check function refuses whatever does not go
 * with that use. An empty string means success throughout.
 */
#include "days/days_arguments.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/options.h"

const char kDaysUsage[] =
    "usage: glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD] [--first] [--calendar]\n"
    "       glommerax-days --rules YYYY-MM-DD\n"
    "       glommerax-days --run YYYY-MM-DD [--trace-errors] [--trace[=N]] "
    "[--trace-format=text|json]\n"
    "                      SOURCE\n";

namespace {

// The bound is inclusive, and it also keeps the day count small enough for the cast to int in
// spanFitsTheCalendar().
constexpr long kMaxDays = 36600;

using Kind = OptionDefinition::Kind;
const std::vector<OptionDefinition> kOptions = {{"from", 0, Kind::Date, "YYYY-MM-DD"},
                                                {"rules", 0, Kind::Date, "YYYY-MM-DD"},
                                                {"run", 0, Kind::Date, "YYYY-MM-DD"},
                                                {"first", 0, Kind::Flag},
                                                {"calendar", 0, Kind::Flag},
                                                {"trace-errors", 0, Kind::Flag},
                                                {"trace", 0, Kind::OptionalValue, "N"},
                                                {"trace-format", 0, Kind::Value, "text|json"}};

// Text without a number leaves `end` at its start, and "30x" leaves it at the x, so both fail. A
// number too large for long comes back as the largest long, which the upper bound refuses without
// a look at errno. `out` is written even when the answer is false.
bool isWholeDayCount(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out >= 1 && out <= kMaxDays;
}

// Each date option, given once at most, and where the request keeps it.
struct DateOption {
    // The pointers to members let one loop in takeDates() fill all the date options; a new one
    // needs only a row in kDateOptions and one in kOptions.
    const char* name;
    CalendarDate DaysRequest::*date;
    bool DaysRequest::*given;
};
const DateOption kDateOptions[] = {{"from", &DaysRequest::from, &DaysRequest::haveFrom},
                                   {"rules", &DaysRequest::rulesDate, &DaysRequest::haveRules},
                                   {"run", &DaysRequest::runDate, &DaysRequest::haveRun}};

std::string takeDates(const CommandLineRead& read, DaysRequest& request) {
    for (const DateOption& option : kDateOptions) {
        std::string mistake = takeDate(read, option.name, request.*option.date);
        if (!mistake.empty()) return mistake;
        request.*option.given = read.count(option.name) == 1;
    }
    return "";
}

// --trace, or --trace=N with N a whole number of instructions.
std::string takeTrace(const CommandLineRead& read, DaysRequest& request) {
    if (read.count("trace") > 1) return "--trace given twice";
    const GivenOption* trace = read.last("trace");
    request.trace = trace != nullptr;
    // A bare --trace leaves traceLimit at its default.
    if (trace == nullptr || !trace->hasValue) return "";
    const char* text = trace->value.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would
    // otherwise look like a failure.
    errno = 0;
    request.traceLimit = std::strtol(text, &end, 10);
    // The digit test refuses what strtol itself would accept before a number, such as the blank in
    // " 5" or the sign in "+5". A limit of 0 passes.
    if (end == text || *end != '\0' || errno != 0 || request.traceLimit < 0 ||
        !std::isdigit(static_cast<unsigned char>(*text))) {
        return "--trace=N takes a whole number of instructions";
    }
    return "";
}

// --trace-format=text|json, with --trace.
std::string takeTraceFormat(const CommandLineRead& read, DaysRequest& request) {
    if (read.count("trace-format") > 1) return "--trace-format given twice";
    const GivenOption* format = read.last("trace-format");
    if (format == nullptr) return "";
    // This relies on takeTrace() having set request.trace already, so the two must run in that
    // order.
    if (!request.trace) return "--trace-format goes with --trace";
    if (format->value == "json") {
        request.traceFormat = TraceFormat::Json;
    } else if (format->value != "text") {
        return "--trace-format takes text or json";
    }
    return "";
}

// The first operand is the SOURCE and the second is DAYS; a third is refused and quoted.
std::string takeOperands(const CommandLineRead& read, DaysRequest& request) {
    for (const char* operand : read.operands) {
        if (request.source == nullptr) {
            request.source = operand;
            continue;
        }
        if (request.haveDays)
            return std::string("one SOURCE and one DAYS at most, not also ") + operand;
        request.haveDays = true;
        if (!isWholeDayCount(operand, request.days)) {
            return "DAYS must be a whole number from 1 to " + std::to_string(kMaxDays);
        }
    }
    return "";
}

// addDays answers the default date for a day past 9999-12-31, so a span that
// would run past the calendar ends before the day it started on.
bool spanFitsTheCalendar(const DaysRequest& request) {
    // The starting day counts as one of the days, so a span of 1 adds nothing and fits even when
    // it starts on 9999-12-31, while a span of 2 from there does not.
    CalendarDate last = addDays(request.from, static_cast<int>(request.days - 1));
    return last.yearsSince1900 >= request.from.yearsSince1900;
}

std::string checkRules(const DaysRequest& request) {
    // DAYS needs no test of its own, because takeOperands() sets haveDays only once there is a
    // source. In the same way a trace format cannot be given without --trace.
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
    // The messages' own lines would break the lines of JSON, which tell
    // each message with its instruction anyway.
    if (request.traceErrors && request.traceFormat == TraceFormat::Json) {
        return "--trace-errors goes with a text trace, not with --trace-format=json";
    }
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
    CommandLineRead read;
    std::string mistake = readCommandLine(argc, argv, kOptions, read);
    if (mistake.empty()) mistake = takeDates(read, request);
    if (mistake.empty()) mistake = takeTrace(read, request);
    if (mistake.empty()) mistake = takeTraceFormat(read, request);
    if (mistake.empty()) mistake = takeOperands(read, request);
    // The request may be partly filled at this point, so a caller should not use it after a
    // mistake.
    if (!mistake.empty()) return mistake;
    request.help = read.help;
    request.version = read.version;
    request.first = read.count("first") > 0;
    request.calendar = read.count("calendar") > 0;
    request.traceErrors = read.count("trace-errors") > 0;
    // Help and version skip the checks on combinations, so --help needs no SOURCE. A malformed
    // option or a bad DAYS has already been reported above.
    if (request.help || request.version) return "";
    // When --rules and --run are both given, checkRules() gets the request and refuses it.
    if (request.haveRules) return checkRules(request);
    if (request.haveRun) return checkRun(request);
    return checkDays(request);
}
