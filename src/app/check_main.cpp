// glommerax-check: every problem of a program on a day, in the form editors
// jump to.
//
//   glommerax-check SOURCE... [--for YYYY-MM-DD] [--no-warnings] [--format=json]
//          [--color=auto|always|never]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check/checker.h"
#include "check/source_excerpt.h"
#include "driver/companion.h"
#include "driver/companion_output.h"
#include "driver/options.h"
#include "driver/private_folder.h"
#include "driver/process.h"

namespace {

const char kUsage[] =
    "usage: glommerax-check SOURCE... [--for YYYY-MM-DD] [--no-warnings] [--format=json]\n"
    "       [--color=auto|always|never]\n";

const char kHelp[] =
    "Preprocesses and parses each SOURCE as glommerax would load it on the day\n"
    "(the local date unless --for gives one) and reports every problem as\n"
    "FILE:LINE:COLUMN: error|warning|note: text. On a terminal, or with\n"
    "--color=always, the source line and a caret follow, in colour unless NO_COLOR\n"
    "is set. Status 0 when there is no error, 1 when there is one, 2 for wrong\n"
    "arguments.\n";

// How the text report shows each problem: on one line, as editors read it,
// or with its source line and a caret under the column, as on a terminal.
enum class ColourChoice { Auto, Always, Never };

struct Request {
    std::vector<const char*> sources;
    CalendarDate date = localDate();
    bool warnings = true;
    bool json = false;
    ColourChoice colour = ColourChoice::Auto;
    bool help = false;
    bool version = false;
    int status = 0;
};

using Kind = OptionDefinition::Kind;
const std::vector<OptionDefinition> kOptions = {{"for", 0, Kind::Date, "YYYY-MM-DD"},
                                                {"no-warnings", 0, Kind::Flag},
                                                {"format", 0, Kind::Value, "json|text"},
                                                {"color", 0, Kind::Value, "auto|always|never"}};

std::string takeColour(const CommandLineRead& read, ColourChoice& colour) {
    const GivenOption* given = read.last("color");
    if (given == nullptr) return "";
    if (given->value == "auto") {
        colour = ColourChoice::Auto;
    } else if (given->value == "always") {
        colour = ColourChoice::Always;
    } else if (given->value == "never") {
        colour = ColourChoice::Never;
    } else {
        return "--color takes auto, always or never, not " + given->value;
    }
    return "";
}

std::string parseArguments(int argc, char** argv, Request& request) {
    CommandLineRead read;
    std::string mistake = readCommandLine(argc, argv, kOptions, read);
    if (mistake.empty()) mistake = takeDate(read, "for", request.date);
    if (!mistake.empty()) return mistake;
    request.help = read.help;
    request.version = read.version;
    request.warnings = read.count("no-warnings") == 0;
    if (const GivenOption* format = read.last("format")) {
        if (format->value != "json" && format->value != "text") {
            return "--format takes json or text, not " + format->value;
        }
        request.json = format->value == "json";
    }
    mistake = takeColour(read, request.colour);
    if (!mistake.empty()) return mistake;
    request.sources = read.operands;
    if (!request.help && !request.version && request.sources.empty()) return "no SOURCE given";
    return "";
}

// NO_COLOR, set and not empty, turns colour off whatever asks for it.
std::string textReport(const std::vector<Diagnostic>& shown, ColourChoice choice) {
    bool withSource = choice == ColourChoice::Always ||
                      (choice == ColourChoice::Auto && isatty(STDOUT_FILENO) == 1);
    const char* noColour = std::getenv("NO_COLOR");
    Colour colour = noColour != nullptr && *noColour != '\0' ? Colour::Off : Colour::On;
    std::string report;
    for (const Diagnostic& diagnostic : shown) {
        report +=
            withSource ? formatWithSource(diagnostic, colour) : formatDiagnostic(diagnostic) + "\n";
    }
    return report;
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
    writeStandardOutput(textReport(shown, request->colour));
}

}  // namespace

int main(int argc, char** argv) {
    startCompanion("glommerax-check");
    Request request;
    std::string mistake = parseArguments(argc, argv, request);
    if (!mistake.empty()) {
        std::fprintf(stderr, "glommerax-check: %s\n%s", mistake.c_str(), kUsage);
        return 2;
    }
    if (request.help || request.version) {
        writeStandardOutput(request.help ? std::string(kUsage) + kHelp
                                         : versionLine("glommerax-check") + "\n");
        return finishStandardOutput(0);
    }
    if (!preparePrivateFolders("glommerax-check")) return 2;
    runOnTheInterpretersStack(checkAll, &request);
    return finishStandardOutput(request.status);
}
