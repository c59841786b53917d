// glommerax-check: every problem of a program on a day, in the form editors
// jump to.
//
//   glommerax-check SOURCE... [--for YYYY-MM-DD] [--no-warnings] [--format=json]
//          [--color=auto|always|never]
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check/checker.h"
#include "check/source_excerpt.h"
#include "days/day_judge.h"
#include "days/next_step.h"
#include "days/source_files.h"
#include "driver/companion.h"
#include "driver/companion_output.h"
#include "driver/options.h"
#include "driver/private_folder.h"
#include "driver/process.h"
#include "lang/messages.h"
#include "reading/program_reading.h"

namespace {

const char kUsage[] =
    "usage: glommerax-check SOURCE... [--for YYYY-MM-DD] [--no-warnings] [--format=json]\n"
    "       [--color=auto|always|never]\n";

const char kHelp[] =
    "Preprocesses and parses each SOURCE as glommerax would load it on the day\n"
    "(the local date unless --for gives one) and reports every problem as\n"
    "FILE:LINE:COLUMN: error|warning|note: text. On a terminal, or with\n"
    "--color=always, the source line and a caret follow, in colour unless NO_COLOR\n"
    "is set. A program that does not load on the day is given, in notes, the\n"
    "nearest days of the next 366 on which it loads as written and once fitted,\n"
    "with the commands for them. Status 0 when there is no error, 1 when there is\n"
    "one, 2 for wrong arguments.\n";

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

// Where to go when the program does not load on the day: notes at its first
// error, judged from the check's own reading. Nothing for a program that
// loads on no day, whose errors are the step, nor the fit on the day itself,
// which the check's own note offers.
void addNextStep(ProgramReading& reading, const CalendarDate& date,
                 std::vector<Diagnostic>& diagnostics) {
    auto firstError = std::find_if(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) {
        return d.severity == Severity::Error;
    });
    if (firstError == diagnostics.end()) return;
    NextStep step = nextStepFrom(*new DayJudge(reading), date, "glommerax-check");
    if (step.loadsOnNoDay) return;
    std::vector<std::string> lines = nextStepLines(step, reading.sourcePath.c_str());
    // As written first, then once fitted.
    if (step.loadsOnceFitted && isoDate(step.onceFitted) == isoDate(date)) lines.pop_back();
    // A note stands beside the error, without its uses or program line.
    Diagnostic note = *firstError;
    note.severity = Severity::Note;
    note.uses.clear();
    note.programLine = 0;
    for (std::string& line : lines) {
        note.message = std::move(line);
        diagnostics.push_back(note);
    }
}

// HELP is never loaded: the check says so alone.
std::vector<Diagnostic> checkSource(const char* source, const CalendarDate& date, Uses uses) {
    if (strcasecmp(source, messages::kHelpArgument) == 0) return checkProgram(source, date);
    // The reading and its judge go with the process: taking a long program
    // apart would cost as much as a good part of reading it.
    auto* reading = new ProgramReading(source);
    // The check parses the lines itself, walking them as it goes.
    reading->preprocess();
    std::vector<Diagnostic> diagnostics = checkReading(*reading, date, FitNote::Asked, uses);
    addNextStep(*reading, date, diagnostics);
    return diagnostics;
}

// The interpreter loads a program by writing SOURCE,opp beside it; the check
// does not, so it can judge a program the interpreter could not load there.
void warnOfTheSourceFolder(const char* source, std::vector<Diagnostic>& diagnostics) {
    std::string warning = warningOnTheSourceFolder(source);
    if (warning.empty()) return;
    diagnostics.insert(diagnostics.begin(), Diagnostic{source, 1, 1, Severity::Warning, warning});
}

void checkAll(void* raw) {
    auto* request = static_cast<Request*>(raw);
    std::vector<Diagnostic> shown;
    for (const char* source : request->sources) {
        // Only the JSON lists every place of what is reported once.
        std::vector<Diagnostic> diagnostics =
            checkSource(source, request->date, request->json ? Uses::Listed : Uses::LeftOut);
        warnOfTheSourceFolder(source, diagnostics);
        for (Diagnostic& diagnostic : diagnostics) {
            if (diagnostic.severity == Severity::Error) request->status = 1;
            if (diagnostic.severity == Severity::Warning && !request->warnings) continue;
            shown.push_back(std::move(diagnostic));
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
    // What was read goes with the process, not taken apart.
    std::fflush(stderr);
    std::_Exit(finishStandardOutput(request.status));
}
