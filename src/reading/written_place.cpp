/*
 * Turns an offset in the preprocessed text into the file, line and column it was written at, and
 * formats such a place as the head of a message.
 */
#include "reading/written_place.h"

#include "reading/program_reading.h"
#include "reading/source_column.h"

std::string programLineNote(int32_t programLine, int line) {
    if (programLine == line) return "";
    return " (program line " + std::to_string(programLine) + ")";
}

std::string placedMessage(const WrittenPlace& place, const std::string& message) {
    return place.file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) +
           ": " + message + programLineNote(place.programLine, place.line);
}

// A line the map does not know (none should be) stands in the source at
// its own number.
WrittenPlace writtenPlaceOf(const ProgramReading& reading, size_t offset) {
    size_t line = reading.lineOf(offset);
    ProgramReading::Line read = reading.line(line);
    // Lines and offsets count from 0, places from 1: offset 12 in a line that starts at 10 is
    // column 3.
    WrittenPlace place{reading.sourcePath, static_cast<int>(line) + 1,
                       static_cast<int>(offset - read.start) + 1, read.lineNumber};
    if (line >= reading.map.lineCount()) return place;
    SourceLine written = reading.map.line(line);
    std::string made = reading.source.text.substr(read.start, read.length);
    bool changed = false;
    // Only `programLine` stays as the reading gave it, so that a message can name both lines where
    // they differ.
    place.file = written.file;
    place.line = written.line;
    place.column = fileColumn(written, made, offset - read.start, changed);
    return place;
}
