/*
 * Cuts a line into pieces of fixed length by rounding a byte offset down to a multiple of that
 * length.
 */
#include "lsp/line_piece.h"

#include <algorithm>

#include "prep/preprocessor.h"

size_t pieceStartOf(size_t byte) { return byte - byte % Preprocessor::kLongestPiece; }

LinePiece pieceAt(std::string_view line, size_t byte) {
    // A byte past the end of the line counts as its end.
    size_t start = pieceStartOf(std::min(byte, line.size()));
    return {start, std::min(start + Preprocessor::kLongestPiece, line.size())};
}
