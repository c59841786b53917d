#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/instruction_places.h"
#include "lang/parsed_line.h"
#include "reading/source_column.h"
#include "reading/source_map.h"

// What one instruction of a traced run changed, in the order it was told.
struct TracedChange {
    enum class Kind { Cell, Name, Went, Failed };
    Kind kind = Kind::Cell;
    int32_t cell = 0;       // Cell: the cell written
    uint32_t position = 0;  // Went: the entry the run goes on at
    std::string text;       // Name: the name bound; Failed: the message
    std::string standsFor;  // Name: what it stands for now
};

// Where an entry's instruction was written: the source file and its own
// line, whatever LINE labels say, and the instruction as written there.
struct TracedPlace {
    std::string file;
    int line = 0;
    const std::string* text = nullptr;
};

// What the parser saw of a line as written: up to its carriage return and
// its first two slashes, as the loader cuts the line made of it.
inline std::string seenOf(const std::string& written) {
    return written.substr(0, parsedLength(written.c_str()));
}

// Finds the places of entries from what the loader and the preprocessor
// recorded of the run's program.
class TracedPlaces {
public:
    TracedPlaces(const char* sourcePath, const SourceMap& map, const InstructionPlaces& places)
        : sourcePath(sourcePath), map(map), places(places) {}

    // False for the entry after the last instruction, which has no place.
    bool find(uint32_t position, TracedPlace& out) const {
        const InstructionPlaces::Place* place = places.placeOf(position);
        if (place == nullptr) return false;
        out.text = &place->text;
        if (place->textLine >= map.lineCount()) {
            out.file = sourcePath;
            out.line = static_cast<int>(place->textLine) + 1;
            return true;
        }
        out.file = map.fileOf(place->textLine);
        out.line = map.lineOf(place->textLine);
        return true;
    }

    // The column, from 1, of an entry's instruction in the line as written;
    // asked only of the few entries that print a message.
    int columnOf(uint32_t position) const {
        const InstructionPlaces::Place* place = places.placeOf(position);
        if (place == nullptr) return 1;
        if (place->textLine >= map.lineCount()) return static_cast<int>(place->offset) + 1;
        bool changed = false;
        SourceLine written = map.line(place->textLine);
        written.text = seenOf(written.text);
        return fileColumn(written, places.lineText(place->textLine), place->offset, changed);
    }

private:
    const char* sourcePath;
    const SourceMap& map;
    const InstructionPlaces& places;
};

// How a traced run is written: each instruction shown as it begins, what
// it changed once the next one begins (so that a cell is read as the
// instruction left it), the moment the first instruction is not shown,
// and at the end how many were not.
class TraceWriter {
public:
    virtual ~TraceWriter() = default;

    virtual void instructionBegins(uint32_t position) = 0;
    virtual void instructionChanged(const std::vector<TracedChange>& changes) = 0;
    virtual void traceCut() = 0;
    virtual void traceEnded(long notShown) = 0;
};
