#pragma once

#include <cstddef>
#include <string_view>

// A line longer than the preprocessor reads at once is read in pieces, and
// each piece is a line of the program of its own: a name, a keyword, a macro
// call or a directive ends where its piece ends, and a place in the line
// belongs to what its piece reads as. The pieces are fixed by the bytes
// alone, so the document's text tells them without a reading.
struct LinePiece {
    size_t start = 0;
    size_t end = 0;
};

// Where the piece that holds the byte begins in its line.
size_t pieceStartOf(size_t byte);

// The piece of the line that holds the byte. A byte at the end of a line
// whose last piece is full stands in the empty piece the reading finds
// after it.
LinePiece pieceAt(std::string_view line, size_t byte);
