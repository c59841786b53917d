#include "days/days_run.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/console.h"
#include "days/trace_json.h"
#include "days/trace_writer.h"
#include "driver/instruction_places.h"
#include "driver/process.h"
#include "interp/cells.h"
#include "interp/operand.h"
#include "interp/run_error.h"
#include "interp/run_observer.h"
#include "lang/messages.h"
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

// Where an entry's instruction was written, FILE:LINE:COLUMN, with the line
// the program counts it on.
std::string writtenPlaceOfEntry(const char* sourcePath, const TracedPlaces& places,
                                uint32_t position, int32_t programLine,
                                const std::string& message) {
    TracedPlace place;
    if (!places.find(position, place)) return std::string(sourcePath) + ": " + message;
    WrittenPlace written{place.file, place.line, places.columnOf(position), programLine};
    return placedMessage(written, message);
}

// Writes each run-time message to standard error at the place of the
// instruction that printed it: the entry the run began last.
class ErrorTracer : public RunObserver, public RunErrorObserver {
public:
    ErrorTracer(const char* path, const TracedPlaces& places) : sourcePath(path), places(places) {}

    void entryBegins(uint32_t position) override { current = position; }
    void cellWritten(int32_t /*number*/) override {}
    void nameBound(const Operand& /*name*/, const Operand& /*standsFor*/) override {}
    void wentTo(uint32_t /*position*/) override {}
    void runEnded() override {}

    void runError(const char* message, int32_t line) override {
        writeToStandardError(writtenPlaceOfEntry(sourcePath, places, current, line, message) +
                             "\n");
    }

private:
    const char* sourcePath;
    const TracedPlaces& places;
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

// Watches the run for a trace, at most `limit` instructions of it: tells
// the writer of each instruction as it begins, and once the next one begins
// (or the run ends), of the cells and names it changed, each message it
// printed, and where the run goes on when it jumps, calls or returns. A
// loop's line stands before each of its tests, and a counting loop goes
// pass by pass.
class RunTracer : public RunObserver, public RunErrorObserver {
public:
    RunTracer(TraceWriter& writer, long limit, ErrorTracer* alsoTold)
        : writer(writer), limit(limit), alsoTold(alsoTold) {}

    void entryBegins(uint32_t position) override {
        if (alsoTold != nullptr) alsoTold->entryBegins(position);
        finishInstruction();
        showing = shown < limit;
        if (!showing) {
            if (notShown++ == 0) writer.traceCut();
            return;
        }
        ++shown;
        writer.instructionBegins(position);
    }

    void cellWritten(int32_t number) override {
        if (showing) changes.push_back({Kind::Cell, number, 0, {}, {}});
    }

    void nameBound(const Operand& name, const Operand& standsFor) override {
        if (showing) changes.push_back({Kind::Name, 0, 0, describe(name), describe(standsFor)});
    }

    void wentTo(uint32_t position) override {
        if (showing) changes.push_back({Kind::Went, 0, position, {}, {}});
    }

    void runError(const char* message, int32_t line) override {
        if (showing) changes.push_back({Kind::Failed, 0, 0, message, {}});
        if (alsoTold != nullptr) alsoTold->runError(message, line);
    }

    void runEnded() override {
        finishInstruction();
        writer.traceEnded(notShown);
    }

private:
    using Kind = TracedChange::Kind;

    void finishInstruction() {
        if (showing) writer.instructionChanged(changes);
        showing = false;
        changes.clear();
    }

    TraceWriter& writer;
    long limit;
    ErrorTracer* alsoTold;
    bool showing = false;
    long shown = 0;
    long notShown = 0;
    std::vector<TracedChange> changes;
};

// The trace for a reader: "FILE:LINE: INSTRUCTION", the file and line of
// the source the instruction was written in; then, indented, each thing it
// changed, with the cells as they are once it is done; at the end how many
// more instructions ran.
class TextTrace : public TraceWriter {
public:
    explicit TextTrace(const TracedPlaces& places) : places(places) {}

    void instructionBegins(uint32_t position) override {
        TracedPlace place;
        bool found = places.find(position, place);
        writeToStandardError(where(position) + ": " + (found ? *place.text : "") + "\n");
    }

    void instructionChanged(const std::vector<TracedChange>& changes) override {
        std::string shownChanges;
        for (const TracedChange& change : changes) {
            shownChanges += "    " + shown(change) + "\n";
        }
        if (!shownChanges.empty()) writeToStandardError(shownChanges);
    }

    // A reader is told how many more ran once the run is over.
    void traceCut() override {}

    void traceEnded(long notShown) override {
        if (notShown > 0) {
            writeToStandardError("... " + std::to_string(notShown) + " more instructions ran\n");
        }
    }

private:
    using Kind = TracedChange::Kind;

    std::string shown(const TracedChange& change) const {
        switch (change.kind) {
            case Kind::Cell:
                return "cell " + std::to_string(change.cell) + " = " +
                       std::to_string(cells.read(change.cell));
            case Kind::Name:
                return change.text + " -> " + change.standsFor;
            case Kind::Went:
                return "goes on at " + where(change.position);
            case Kind::Failed:
                return "fails: " + change.text;
        }
        return "";
    }

    std::string where(uint32_t position) const {
        TracedPlace place;
        if (!places.find(position, place)) return "the end";
        return place.file + ":" + std::to_string(place.line);
    }

    const TracedPlaces& places;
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

int runOnDay(const char* sourcePath, const CalendarDate& date, bool traceErrors, long traceLimit,
             TraceFormat format) {
    if (traceLimit < 0 && !traceErrors) return runProcessOn(sourcePath, date);
    // The console is not captured: the map only follows the files' lines.
    std::string notCaptured;
    SourceMap map(sourcePath, notCaptured);
    InstructionPlaces places;
    TracedPlaces traced(sourcePath, map, places);
    ErrorTracer errors(sourcePath, traced);
    TextTrace text(traced);
    JsonTrace json(traced, writeToStandardError);
    TraceWriter& writer = format == TraceFormat::Json ? static_cast<TraceWriter&>(json)
                                                      : static_cast<TraceWriter&>(text);
    RunTracer tracer(writer, traceLimit, traceErrors ? &errors : nullptr);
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
