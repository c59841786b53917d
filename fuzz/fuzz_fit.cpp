// glommerax-fit against the interpreter. The first two bytes pick the day
// the program runs on as written, the next two the day it is fitted to, the
// fifth the length of the standard input that follows it; the rest is cut
// at a line "=====" into the source prog.glx and the file b, which it may
// include (##<b.). A program the fit prints must load on the day it was
// fitted to and, run there, print what the source printed on its own day
// with the same input; a program the fit refuses must not load on that day
// as written.
//
// Runs have a budget of steps. The fitted program may spend more on the
// same work than the source (a rewritten form can take more steps a pass),
// so it is given many times the source's; outputs are compared only when
// the source ended within its budget.
#include <string>
#include <string_view>

#include "core/console.h"
#include "driver/process.h"
#include "fit/fitter.h"
#include "fuzz_common.h"
#include "interp/fuzz_budget.h"
#include "state/interpreter.h"

namespace {

constexpr const char kSource[] = "prog.glx";
constexpr const char kFitted[] = "fitted.glx";
constexpr long kSourceBudget = 20000;
constexpr long kFittedBudget = 16 * kSourceBudget;

struct Run {
    bool loaded = false;
    // The budget ran out before the program ended.
    bool spent = false;
    // What the load printed, and then the run. Only the run's output is
    // compared: a load that succeeds may still print, and what it prints
    // belongs to the day's rules (an alternative the parser tried and
    // dropped) and to the preprocessing (a macro call dropped), which the
    // fitted text has behind it.
    std::string loadPrinted;
    std::string printed;
};

// As glommerax runs the file on the day: what the load and the run print.
Run runOn(const char* path, const CalendarDate& date, const std::string& input, long budget) {
    Run run;
    startUp(date);
    fuzz_support::beginRun(input);
    {
        console::Capture capture(run.loadPrinted);
        run.loaded = interpreter.loadProgram(path);
    }
    if (run.loaded) {
        console::Capture capture(run.printed);
        fuzz_budget::remaining = budget;
        interpreter.runProgram();
        run.spent = fuzz_budget::remaining < 0;
    }
    fuzz_support::endRun();
    return run;
}

void compareRuns(const Run& source, const Run& fitted, const std::string& days) {
    if (!fitted.loaded) {
        fuzz_support::reportFinding("fitted " + days + ", the program does not load there:\n" +
                                    fitted.loadPrinted);
    }
    if (!source.loaded || source.spent) {
        fuzz_support::tally(source.loaded ? "source-runs-past-its-budget" : "source-rejected");
        return;
    }
    fuzz_support::tally("runs-compared");
    if (fitted.spent) {
        fuzz_support::reportFinding(
            "fitted " + days + ", the program runs on past " + std::to_string(kFittedBudget) +
            " steps where the source ends within " + std::to_string(kSourceBudget));
    }
    if (fitted.printed != source.printed) {
        fuzz_support::reportFinding("fitted " + days + ", the program prints:\n" + fitted.printed +
                                    "\nwhere the source prints:\n" + source.printed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::setUpForFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    CalendarDate sourceDay = fuzz_support::datePickedBy(data[0], data[1]);
    CalendarDate fitDay = fuzz_support::datePickedBy(data[2], data[3]);
    size_t inputLength = data[4];
    if (size < 5 + inputLength) return 0;
    std::string input(reinterpret_cast<const char*>(data) + 5, inputLength);
    fuzz_support::writeFilesFrom(
        std::string_view(reinterpret_cast<const char*>(data) + 5 + inputLength,
                         size - 5 - inputLength),
        {kSource, "b"});
    std::string days = "to " + isoDate(fitDay) + " from " + isoDate(sourceDay);
    Run source = runOn(kSource, sourceDay, input, kSourceBudget);
    FitResult fit;
    bool prepared = false;
    fuzz_support::beginRun("");
    {
        FitSession session;
        prepared = session.prepare(kSource);
        if (prepared) fit = session.fitTo(fitDay);
    }
    fuzz_support::endRun();
    if (source.loaded && !prepared) {
        fuzz_support::reportFinding("the program loads on " + isoDate(sourceDay) +
                                    ", but the fit says it loads on no day");
    }
    if (fit.fitted) {
        fuzz_support::tally(fit.loadsAsWritten ? "fitted-as-written" : "fitted-rewritten");
        fuzz_support::writeFile(kFitted, fit.program);
        compareRuns(source, runOn(kFitted, fitDay, input, kFittedBudget), days);
        return 0;
    }
    fuzz_support::tally(prepared ? "refused" : "loads-on-no-day");
    std::string messages;
    fuzz_support::beginRun("");
    bool loadsAsWritten = fuzz_support::interpreterLoads(kSource, fitDay, messages);
    fuzz_support::endRun();
    if (loadsAsWritten) {
        fuzz_support::reportFinding("the program loads on " + isoDate(fitDay) +
                                    " as written, but the fit refuses it: " + fit.refusal);
    }
    return 0;
}
