// glommerax-days: on which of the coming days does a program load?
//
//   glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD] [--first]
//   glommerax-days --rules YYYY-MM-DD
//   glommerax-days --run YYYY-MM-DD [--trace-errors] SOURCE
#include <csignal>
#include <cstdio>
#include <string>

#include "app/day_check.h"
#include "app/days_arguments.h"
#include "app/days_reasons.h"
#include "app/days_run.h"
#include "core/console.h"
#include "core/stack_guard.h"

namespace {

const char kHelp[] =
    "For each of DAYS local dates (30 unless given, at most 36600), from today\n"
    "or from the date after --from, tells whether SOURCE loads on that day, and\n"
    "when it does not, every reason (--first: the first message alone). Nothing\n"
    "of the program runs; the preprocessed file SOURCE,opp is written as\n"
    "glommerax writes it.\n"
    "--rules prints the report that glommerax HELP prints on that date.\n"
    "--run runs SOURCE as glommerax runs it on that date; --trace-errors also\n"
    "writes each run-time message to standard error with its line.\n";

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

using Request = DaysRequest;

void printDate(const CalendarDate& date) {
    console::print("%04d-%02d-%02d %s", date.yearsSince1900 + 1900, date.month, date.dayOfMonth,
                   kWeekdays[date.dayOfWeek]);
}

// The loader's message holds a line break of its own; each verdict stays on
// one line.
void printOnOneLine(const std::string& text) {
    for (char c : text) console::writeByte(c == '\n' ? ' ' : c);
}

void printVerdict(const Request& request, const CalendarDate& date, const DayVerdict& verdict) {
    if (verdict.loads) {
        console::writeText("  loads\n");
        return;
    }
    if (!request.first) {
        console::writeText("  rejected:\n");
        for (const std::string& reason : reasonsOfRejection(request.source, date)) {
            console::print("    %s\n", reason.c_str());
        }
        return;
    }
    console::writeText("  rejected");
    if (!verdict.firstMessage.empty()) {
        console::writeText(": ");
        printOnOneLine(verdict.firstMessage);
    }
    console::writeByte('\n');
}

void reportDays(const Request& request) {
    long loadingDays = 0;
    for (long day = 0; day < request.days; ++day) {
        CalendarDate date = addDays(request.from, static_cast<int>(day));
        DayVerdict verdict = checkProgramOn(request.source, date);
        printDate(date);
        printVerdict(request, date, verdict);
        if (verdict.loads) ++loadingDays;
    }
    console::print("%ld of %ld days load %s\n", loadingDays, request.days, request.source);
}

void runRequest(void* raw) {
    const auto* request = static_cast<const Request*>(raw);
    if (request->help) {
        console::writeText(kDaysUsage);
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
    std::string mistake = parseDaysArguments(argc, argv, request);
    if (!mistake.empty()) {
        std::fprintf(stderr, "glommerax-days: %s\n%s", mistake.c_str(), kDaysUsage);
        return 2;
    }
    if (request.haveRun) return runOnDay(request.source, request.runDate, request.traceErrors);
    if (!request.help && !request.haveRules) {
        // Every day would fail alike, so the source is looked at once.
        std::string unreadable = whySourceIsUnreadable(request.source);
        if (!unreadable.empty()) {
            std::fprintf(stderr, "glommerax-days: cannot read %s: %s\n", request.source,
                         unreadable.c_str());
            return 1;
        }
    }
    // As in the interpreter: a reader that goes away ends the process
    // quietly, and a closed stream never lends its number to a file.
    std::signal(SIGPIPE, SIG_IGN);
    console::reserveStandardStreams();
    // Loading nests as deeply as the interpreter's loading does.
    stack_guard::runOnLargeStack(runRequest, &request);
    return 0;
}
