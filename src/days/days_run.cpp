#include "days/days_run.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/console.h"
#include "driver/instruction_places.h"
#include "driver/process.h"
#include "interp/cells.h"
#include "interp/operand.h"
#include "interp/run_error.h"
#include "interp/run_observer.h"
#include "lang/messages.h"
#include "reading/source_column.h"
#include "reading/source_map.h"
#include "reading/written_place.h"
#include "state/interpreter.h"

namespace {

// Standard output is written first, so that on a terminal each message
// stands after the output that came before it.
void writeToStandardError(const std::string& text) {
    console::flush();
    std::fputs(text.c_str(), stderr);
}

// What the parser saw of a line as written: up to its carriage return and
// its first two slashes, as the loader cuts the line made of it.
std::string seenOf(const std::string& written) {
    std::string seen = written.substr(0, written.find('\r'));
    return seen.substr(0, seen.find("//"));
}

// Where an entry's instruction was written, FILE:LINE:COLUMN, with the line
// the program counts it on.
std::string writtenPlaceOfEntry(const char* sourcePath, const SourceMap& map,
                                const InstructionPlaces& places, uint32_t position,
                                int32_t programLine, const std::string& message) {
    const InstructionPlaces::Place* place = places.placeOf(position);
    if (place == nullptr) return std::string(sourcePath) + ": " + message;
    WrittenPlace written{sourcePath, static_cast<int>(place->textLine) + 1,
                         static_cast<int>(place->offset) + 1, programLine};
    if (place->textLine < map.lines.size()) {
        const SourceLine& line = map.lines[place->textLine];
        bool changed = false;
        written.file = line.file;
        written.line = line.line;
        written.column = sourceColumn(seenOf(line.text), places.lineText(place->textLine),
                                      place->offset, changed);
    }
    return placedMessage(written, message);
}

// Writes each run-time message to standard error at the place of the
// instruction that printed it: the entry the run began last.
class ErrorTracer : public RunObserver, public RunErrorObserver {
public:
    ErrorTracer(const char* path, const SourceMap& map, const InstructionPlaces& places)
        : sourcePath(path), map(map), places(places) {}

    void entryBegins(uint32_t position) override { current = position; }
    void cellWritten(int32_t /*number*/) override {}
    void nameBound(const Operand& /*name*/, const Operand& /*standsFor*/) override {}
    void wentTo(uint32_t /*position*/) override {}
    void runEnded() override {}

    void runError(const char* message, int32_t line) override {
        writeToStandardError(writtenPlaceOfEntry(sourcePath, map, places, current, line, message) +
                             "\n");
    }

private:
    const char* sourcePath;
    const SourceMap& map;
    const InstructionPlaces& places;
    uint32_t current = UINT32_MAX;
};

// What an operand stands for, as a name's binding is shown.
std::string describe(const Operand& operand) {
    const char* text = operand.text.text();
    switch (operand.kind) {
        case kCell:
            return "cell " + std::to_string(operand.value);
        case kCellIndirect:
            return "cell " + std::to_string(operand.value) + " indirect";
        case kName:
            return text != nullptr ? text : "";
        case kNameIndirect:
            return std::string(text != nullptr ? text : "") + " indirect";
        default:
            if (text == nullptr || text[0] == '\0') return std::to_string(operand.value);
            return std::string(1, '"').append(text).append(1, '"');
    }
}

// Writes the run to standard error as it goes, an instruction a line, at
// most `limit` of them: "FILE:LINE: INSTRUCTION", the file and line of the
// source the instruction was written in; then, indented, each cell and name
// it changed, each message it printed, and where the run goes on when it
// jumps, calls or returns. A loop's line stands before each of its tests,
// and a counting loop goes pass by pass. What is still to be shown of an
// instruction is shown once the next one begins, with the cells as they
// are then.
class RunTracer : public RunObserver, public RunErrorObserver {
public:
    RunTracer(const char* sourcePath, const SourceMap& map, const InstructionPlaces& places,
              long limit, ErrorTracer* alsoTold)
        : sourcePath(sourcePath), map(map), places(places), limit(limit), alsoTold(alsoTold) {}

    void entryBegins(uint32_t position) override {
        if (alsoTold != nullptr) alsoTold->entryBegins(position);
        finishInstruction();
        showing = shown < limit;
        if (!showing) {
            ++notShown;
            return;
        }
        ++shown;
        const InstructionPlaces::Place* place = places.placeOf(position);
        writeToStandardError(where(position) + ": " + (place != nullptr ? place->text : "") + "\n");
    }

    void cellWritten(int32_t number) override {
        if (showing) changes.push_back({number, ""});
    }

    void nameBound(const Operand& name, const Operand& standsFor) override {
        if (showing) changes.push_back({0, describe(name) + " -> " + describe(standsFor)});
    }

    void wentTo(uint32_t position) override {
        if (showing) changes.push_back({0, "goes on at " + where(position)});
    }

    void runError(const char* message, int32_t line) override {
        if (showing) changes.push_back({0, std::string("fails: ") + message});
        if (alsoTold != nullptr) alsoTold->runError(message, line);
    }

    void runEnded() override {
        finishInstruction();
        if (notShown > 0) {
            writeToStandardError("... " + std::to_string(notShown) + " more instructions ran\n");
        }
    }

private:
    // A cell written, by its number, or a line of its own.
    struct Change {
        int32_t cell;
        std::string line;
    };

    void finishInstruction() {
        std::string shownChanges;
        for (const Change& change : changes) {
            shownChanges += "    ";
            shownChanges += !change.line.empty() ? change.line
                                                 : "cell " + std::to_string(change.cell) + " = " +
                                                       std::to_string(cells.read(change.cell));
            shownChanges += "\n";
        }
        changes.clear();
        if (!shownChanges.empty()) writeToStandardError(shownChanges);
    }

    // The source file and its line an entry's instruction was written on;
    // the entry after the last instruction has none.
    std::string where(uint32_t position) const {
        const InstructionPlaces::Place* place = places.placeOf(position);
        if (place == nullptr) return "the end";
        if (place->textLine >= map.lines.size()) {
            return std::string(sourcePath) + ":" + std::to_string(place->textLine + 1);
        }
        const SourceLine& line = map.lines[place->textLine];
        return line.file + ":" + std::to_string(line.line);
    }

    const char* sourcePath;
    const SourceMap& map;
    const InstructionPlaces& places;
    long limit;
    ErrorTracer* alsoTold;
    bool showing = false;
    long shown = 0;
    long notShown = 0;
    std::vector<Change> changes;
};

// Standard output is the interpreter's whatever happens; the status says
// whether the program was rejected at load. HELP is no program: its report
// is what the interpreter does with it.
int runProcessOn(const char* sourcePath, const CalendarDate& date) {
    char name[] = "glommerax";
    char* arguments[] = {name, const_cast<char*>(sourcePath), nullptr};
    int status = runProcess(2, arguments, date);
    bool isHelp = strcasecmp(sourcePath, messages::kHelpArgument) == 0;
    return lastProgramLoaded() || isHelp ? status : 1;
}

}  // namespace

int runOnDay(const char* sourcePath, const CalendarDate& date, bool traceErrors, long traceLimit) {
    if (traceLimit < 0 && !traceErrors) return runProcessOn(sourcePath, date);
    // The console is not captured: the map only follows the files' lines.
    std::string notCaptured;
    SourceMap map(sourcePath, notCaptured);
    InstructionPlaces places;
    ErrorTracer errors(sourcePath, map, places);
    RunTracer tracer(sourcePath, map, places, traceLimit, traceErrors ? &errors : nullptr);
    interpreter.preprocessObserver = &map;
    interpreter.instructionPlaces = &places;
    if (traceLimit >= 0) {
        interpreter.runObserver = &tracer;
        interpreter.runErrorObserver = &tracer;
    } else {
        interpreter.runObserver = &errors;
        interpreter.runErrorObserver = &errors;
    }
    int status = runProcessOn(sourcePath, date);
    interpreter.preprocessObserver = nullptr;
    interpreter.instructionPlaces = nullptr;
    interpreter.runObserver = nullptr;
    interpreter.runErrorObserver = nullptr;
    return status;
}
