// glommerax-check: every problem of a program on a day, in the form editors
// jump to.
//
//   glommerax-check SOURCE... [--for YYYY-MM-DD] [--no-warnings] [--format=json]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/checker.h"
#include "driver/companion_output.h"
#include "driver/date_argument.h"
#include "driver/process.h"

namespace {

const char kUsage[] =
    "usage: glommerax-check SOURCE... [--for YYYY-MM-DD] [--no-warnings] [--format=json]\n";

const char kHelp[] =
    "Preprocesses and parses each SOURCE as glommerax would load it on the day\n"
    "(the local date unless --for gives one) and reports every problem as\n"
    "FILE:LINE:COLUMN: error|warning|note: text. Status 0 when there is no error,\n"
    "1 when there is one, 2 for wrong arguments.\n";

struct Request {
    std::vector<const char*> sources;
    CalendarDate date = localDate();
    bool haveDate = false;
    bool warnings = true;
    bool json = false;
    bool help = false;
    std::string mistake;
    int status = 0;
};

bool refuse(Request& request, const std::string& mistake) {
    request.mistake = mistake;
    return false;
}

bool parseArguments(int argc, char** argv, Request& request) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            request.help = true;
        } else if (argument == "--no-warnings") {
            request.warnings = false;
        } else if (argument == "--format=json") {
            request.json = true;
        } else if (argument == "--format=text") {
            request.json = false;
        } else if (argument == "--for") {
            if (request.haveDate) return refuse(request, "--for given twice");
            request.haveDate = true;
            std::string mistake =
                readDateArgument("--for", i + 1 < argc ? argv[++i] : nullptr, request.date);
            if (!mistake.empty()) return refuse(request, mistake);
        } else if (argument.rfind("-", 0) == 0 && argument.size() > 1) {
            return refuse(request, "unknown option " + argument);
        } else {
            request.sources.push_back(argv[i]);
        }
    }
    if (!request.help && request.sources.empty()) return refuse(request, "no SOURCE given");
    return true;
}

void checkAll(void* raw) {
    auto* request = static_cast<Request*>(raw);
    std::vector<Diagnostic> shown;
    for (const char* source : request->sources) {
        for (const Diagnostic& diagnostic : checkProgram(source, request->date)) {
            if (diagnostic.severity == Severity::Error) request->status = 1;
            if (diagnostic.severity == Severity::Warning && !request->warnings) continue;
            shown.push_back(diagnostic);
        }
    }
    if (request->json) {
        writeStandardOutput(formatJson(shown));
        return;
    }
    std::string report;
    for (const Diagnostic& diagnostic : shown) report += formatDiagnostic(diagnostic) + "\n";
    writeStandardOutput(report);
}

}  // namespace

int main(int argc, char** argv) {
    watchStandardOutput("glommerax-check");
    Request request;
    if (!parseArguments(argc, argv, request)) {
        std::fprintf(stderr, "glommerax-check: %s\n%s", request.mistake.c_str(), kUsage);
        return 2;
    }
    if (request.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return finishStandardOutput(0);
    }
    runOnTheInterpretersStack(checkAll, &request);
    return finishStandardOutput(request.status);
}
