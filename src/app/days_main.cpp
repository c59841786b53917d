// glommerax-days: on which of the coming days does a program load?
//
//   glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD] [--first] [--calendar]
//   glommerax-days --rules YYYY-MM-DD
//   glommerax-days --run YYYY-MM-DD [--trace-errors] [--trace[=N]] [--trace-format=text|json]
//                  SOURCE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "days/day_judge.h"
#include "days/day_verdict.h"
#include "days/days_arguments.h"
#include "days/days_calendar.h"
#include "days/days_run.h"
#include "days/next_step.h"
#include "days/source_files.h"
#include "driver/companion.h"
#include "driver/companion_output.h"
#include "driver/options.h"
#include "driver/private_folder.h"
#include "driver/process.h"
#include "driver/progress.h"

namespace {

const char kHelp[] =
    "For each of DAYS local dates (30 unless given, at most 36600), from today\n"
    "or from the date after --from, tells whether SOURCE loads on that day, or\n"
    "loads once glommerax-fit has fitted it to that day, and when it does not,\n"
    "every reason (--first: the first message alone). --calendar shows the days\n"
    "as month grids instead. Nothing of the program runs, and nothing is written\n"
    "beside SOURCE: it is preprocessed in a private temporary folder.\n"
    "--rules prints the report that glommerax HELP prints on that date.\n"
    "--run runs SOURCE as glommerax runs it on that date, and when it is rejected\n"
    "names the nearest days of the next 366 on which it loads as written and once\n"
    "fitted; --trace-errors also writes each run-time message to standard error\n"
    "at its place, FILE:LINE:COLUMN, and\n"
    "--trace each instruction run, FILE:LINE: INSTRUCTION, with the cells and\n"
    "names it changed and where a jump goes on, for N instructions at most\n"
    "(10000 unless given), and then how many more ran; --trace-format=json\n"
    "writes the same as JSON, an object a line, for a program to read.\n";

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

using Request = DaysRequest;

void printDate(const CalendarDate& date) {
    console::print("%s %s", isoDate(date).c_str(), kWeekdays[date.dayOfWeek]);
}

// The long form: a rejection's reasons as written, one a line, and why the
// fit does not help either.
void printDayWithReasons(DayJudge& judge, const CalendarDate& date, const DayJudgement& judgement) {
    console::print("  %s\n", headlineOf(judgement).c_str());
    if (judgement.mark == DayMark::Loads) return;
    for (const std::string& reason : judge.reasons(date)) {
        console::print("    %s\n", reason.c_str());
    }
    std::string refusal = fitRefusalOf(judgement);
    if (!refusal.empty()) console::print("    %s\n", refusal.c_str());
}

void printDay(const Request& request, DayJudge& judge, const CalendarDate& date,
              const DayJudgement& judgement) {
    printDate(date);
    if (request.first) {
        console::print("  %s\n", oneLineVerdictOf(judgement).c_str());
    } else {
        printDayWithReasons(judge, date, judgement);
    }
}

// False when no day could be judged.
bool reportDays(const Request& request) {
    // The reading goes with the process: taking a long program apart would
    // cost as much as a good part of reading it.
    DayJudge& judge = *new DayJudge(request.source, !request.first && !request.calendar);
    if (!judge.canJudge()) {
        std::fprintf(stderr, "glommerax-days: cannot make a temporary folder to preprocess %s\n",
                     request.source);
        return false;
    }
    // Every day would fail alike, so an unreadable source is told of once.
    if (judge.sourceError() != 0) {
        std::fprintf(stderr, "glommerax-days: cannot read %s: %s\n", request.source,
                     std::strerror(judge.sourceError()));
        return false;
    }
    // Judged as in a folder it could write, but said once.
    std::string warning = warningOnTheSourceFolder(request.source);
    if (!warning.empty()) std::fprintf(stderr, "glommerax-days: warning: %s\n", warning.c_str());
    std::vector<MarkedDay> marked;
    long loadingDays = 0;
    long fittedDays = 0;
    // The grids are printed once every day is judged; the lines day by day.
    Progress progress("glommerax-days", "days judged", request.days, !request.calendar);
    for (long day = 0; day < request.days; ++day) {
        progress.reached(day);
        CalendarDate date = addDays(request.from, static_cast<int>(day));
        DayJudgement judgement = judge.judge(date);
        if (request.calendar) {
            marked.push_back({date, judgement.mark});
        } else {
            printDay(request, judge, date, judgement);
        }
        if (judgement.mark == DayMark::Loads) ++loadingDays;
        if (judgement.mark == DayMark::LoadsOnceFitted) ++fittedDays;
    }
    progress.done();
    if (request.calendar) {
        console::writeText(calendarOf(marked, standardOutputWantsColour()).c_str());
    }
    console::print("%s\n",
                   summaryOf(loadingDays, fittedDays, request.days, request.source).c_str());
    return true;
}

struct Work {
    const Request& request;
    int status = 0;
};

void runRequest(void* raw) {
    auto* work = static_cast<Work*>(raw);
    const Request& request = work->request;
    if (request.help) {
        console::writeText(kDaysUsage);
        console::writeText(kHelp);
    } else if (request.haveRules) {
        console::writeText(dailyReportOf(request.rulesDate).c_str());
    } else if (!reportDays(request)) {
        work->status = 1;
    }
    console::flush();
}

// A program rejected at load on the day of --run is told, on standard
// error, the days it loads on; standard output stays the interpreter's.
// Where the interpreter cannot write beside it, no day helps: that is said.
void tellTheNextStep(void* raw) {
    const auto* request = static_cast<const Request*>(raw);
    std::string warning = warningOnTheSourceFolder(request->source);
    if (!warning.empty()) {
        std::fprintf(stderr, "glommerax-days: warning: %s\n", warning.c_str());
        return;
    }
    NextStep step = nextStepFrom(*new DayJudge(request->source), request->runDate);
    for (const std::string& line : nextStepLines(step, request->source)) {
        std::fprintf(stderr, "glommerax-days: %s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    startCompanion("glommerax-days");
    Request request;
    std::string mistake = parseDaysArguments(argc, argv, request);
    if (!mistake.empty()) {
        std::fprintf(stderr, "glommerax-days: %s\n%s", mistake.c_str(), kDaysUsage);
        return 2;
    }
    if (request.version && !request.help) {
        writeStandardOutput(versionLine("glommerax-days") + "\n");
        return finishStandardOutput(0);
    }
    if (request.haveRun && !request.help) {
        long traceLimit = request.trace ? request.traceLimit : -1;
        int status = runOnDay(request.source, request.runDate, request.traceErrors, traceLimit,
                              request.traceFormat);
        if (status != 0) runOnTheInterpretersStack(tellTheNextStep, &request);
        // The reading of the next step goes with the process.
        std::fflush(stderr);
        std::_Exit(finishStandardOutput(status));
    }
    if (!request.help && !request.haveRules && !preparePrivateFolders("glommerax-days")) return 2;
    Work work{request};
    runOnTheInterpretersStack(runRequest, &work);
    std::fflush(stderr);
    std::_Exit(finishStandardOutput(work.status));
}
