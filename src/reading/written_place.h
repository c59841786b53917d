#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ProgramReading;

// Where a companion says a text of a program stands: the source or included
// file it was written in, its line there and the column in that line, from 1.
// The program's own line, the one GOTO and the interpreter's messages count
// (includes and LINE labels move it), is said once more where it is another.
struct WrittenPlace {
    std::string file;
    int line = 1;
    int column = 1;
    int32_t programLine = 1;
};

// "FILE:LINE:COLUMN: MESSAGE", followed by " (program line N)" where the
// program's line is not the file's.
std::string placedMessage(const WrittenPlace& place, const std::string& message);

// " (program line N)" where the program's line is not the file's line, else
// nothing.
std::string programLineNote(int32_t programLine, int line);

// The place of an offset of the reading's preprocessed text.
WrittenPlace writtenPlaceOf(const ProgramReading& reading, size_t offset);
