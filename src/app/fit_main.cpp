// glommerax-fit: a program rewritten so that it loads on a chosen day.
//
//   glommerax-fit SOURCE [--for YYYY-MM-DD]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/companion_output.h"
#include "driver/process.h"
#include "fit/fitter.h"

namespace {

const char kUsage[] = "usage: glommerax-fit SOURCE [--for YYYY-MM-DD]\n";

const char kHelp[] =
    "Writes to standard output a program that loads on the day (today unless\n"
    "--for names one) and does exactly what SOURCE does: names the day rejects\n"
    "get new names, and conditional and loop forms it does not allow are written\n"
    "in allowed forms that do the same. Every line keeps its number. A source\n"
    "that loads as written is printed unchanged. What cannot be fitted is refused\n"
    "with the reason and the nearest days it can be fitted to.\n"
    "Exit status: 0 printed a program, 1 refused, 2 usage error.\n";

struct Request {
    const char* source = nullptr;
    CalendarDate date = localDate();
    bool haveDate = false;
    bool help = false;
    int status = 0;
};

bool parseArguments(int argc, char** argv, Request& request) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            request.help = true;
        } else if (std::strcmp(argument, "--for") == 0) {
            if (request.haveDate || i + 1 >= argc) return false;
            request.haveDate = true;
            if (!parseIsoDate(argv[++i], request.date)) return false;
        } else if (argument[0] == '-' && argument[1] != '\0') {
            return false;
        } else if (request.source == nullptr) {
            request.source = argument;
        } else {
            return false;
        }
    }
    return request.help || request.source != nullptr;
}

void runRequest(void* raw) {
    auto* request = static_cast<Request*>(raw);
    // The program read for the fit goes with the process: taking a long one
    // apart would cost as much as a good part of reading it.
    auto* session = new FitSession;
    FitResult result = fitProgramWith(*session, request->source, request->date);
    if (!result.fitted) {
        std::fprintf(stderr, "glommerax-fit: %s: %s\n", request->source, result.refusal.c_str());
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
    watchStandardOutput("glommerax-fit", true);
    Request request;
    if (!parseArguments(argc, argv, request)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (request.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return finishStandardOutput(0);
    }
    runOnTheInterpretersStack(runRequest, &request);
    std::fflush(stderr);
    std::_Exit(finishStandardOutput(request.status));
}
