#pragma once

#include <string>
#include <vector>

#include "prep/preprocessor.h"

// One source line that the preprocessor reads in pieces: each piece but the
// last is filled with blanks to its end, so that each text begins a piece.
inline std::string lineOfPieces(const std::vector<std::string>& pieces) {
    std::string line;
    for (size_t piece = 0; piece + 1 < pieces.size(); ++piece) {
        line +=
            pieces[piece] + std::string(Preprocessor::kLongestPiece - pieces[piece].size(), ' ');
    }
    return line + pieces.back();
}
