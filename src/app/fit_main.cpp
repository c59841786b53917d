// glommerax-fit: a program rewritten so that it loads on a chosen day.
//
//   glommerax-fit SOURCE [--for YYYY-MM-DD]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "days/day_judge.h"
#include "days/next_step.h"
#include "driver/companion.h"
#include "driver/companion_output.h"
#include "driver/options.h"
#include "driver/private_folder.h"
#include "driver/process.h"
#include "fit/fitter.h"
#include "reading/program_reading.h"

namespace {

const char kUsage[] = "usage: glommerax-fit SOURCE [--for YYYY-MM-DD]\n";

const char kHelp[] =
    "Writes to standard output a program that loads on the day (today unless\n"
    "--for names one) and does exactly what SOURCE does: names the day rejects\n"
    "get new names, and conditional and loop forms it does not allow are written\n"
    "in allowed forms that do the same. Every line keeps its number. A source\n"
    "that loads as written is printed unchanged. What cannot be fitted is refused\n"
    "with the reason, FILE:LINE:COLUMN first, and the nearest days of the next\n"
    "366 on which it loads as written and once fitted, with the commands for them.\n"
    "Exit status: 0 printed a program, 1 refused, 2 usage error.\n";

struct Request {
    const char* source = nullptr;
    CalendarDate date = localDate();
    bool help = false;
    bool version = false;
    int status = 0;
};

const std::vector<OptionDefinition> kOptions = {
    {"for", 0, OptionDefinition::Kind::Date, "YYYY-MM-DD"}};

std::string parseArguments(int argc, char** argv, Request& request) {
    CommandLineRead read;
    std::string mistake = readCommandLine(argc, argv, kOptions, read);
    if (mistake.empty()) mistake = takeDate(read, "for", request.date);
    if (!mistake.empty()) return mistake;
    request.help = read.help;
    request.version = read.version;
    if (request.help || request.version) return "";
    if (read.operands.empty()) return "no SOURCE given";
    if (read.operands.size() > 1)
        return std::string("one SOURCE at most, not also ") + read.operands[1];
    request.source = read.operands[0];
    return "";
}

void runRequest(void* raw) {
    auto* request = static_cast<Request*>(raw);
    // The program read for the fit goes with the process: taking a long one
    // apart would cost as much as a good part of reading it.
    auto* reading = new ProgramReading(request->source);
    // A program that loads as written is printed as it was read.
    reading->source.keepSource = true;
    reading->read();
    auto* session = new FitSession;
    FitResult result = fitReadingWith(*session, *reading, request->date);
    if (!result.fitted) {
        if (result.refusalIsPlaced) {
            std::fprintf(stderr, "glommerax-fit: %s\n", result.refusal.c_str());
        } else {
            std::fprintf(stderr, "glommerax-fit: %s: %s\n", request->source,
                         result.refusal.c_str());
        }
        // A program that loads on no day has mistakes of its own to mend;
        // any other is told the days it loads on.
        NextStep step;
        step.loadsOnNoDay = result.loadsOnNoDay;
        if (!step.loadsOnNoDay) {
            step = nextStepFrom(*new DayJudge(*reading), request->date, "glommerax-fit");
        }
        for (const std::string& line : nextStepLines(step, request->source)) {
            std::fprintf(stderr, "glommerax-fit: %s\n", line.c_str());
        }
        request->status = 1;
        return;
    }
    // The program first: only once all of it is written is it a success.
    writeStandardOutput(result.program);
    if (result.loadsAsWritten) {
        std::fprintf(stderr, "glommerax-fit: %s loads as written on that day\n", request->source);
    } else {
        std::fprintf(stderr, "glommerax-fit: %s fitted: %s\n", request->source,
                     changeCounts(result).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    startCompanion("glommerax-fit", true);
    Request request;
    std::string mistake = parseArguments(argc, argv, request);
    if (!mistake.empty()) {
        std::fprintf(stderr, "glommerax-fit: %s\n%s", mistake.c_str(), kUsage);
        return 2;
    }
    if (request.help || request.version) {
        writeStandardOutput(request.help ? std::string(kUsage) + kHelp
                                         : versionLine("glommerax-fit") + "\n");
        return finishStandardOutput(0);
    }
    if (!preparePrivateFolders("glommerax-fit")) return 2;
    runOnTheInterpretersStack(runRequest, &request);
    std::fflush(stderr);
    std::_Exit(finishStandardOutput(request.status));
}
