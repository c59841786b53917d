/*
 * Finds the source column for an offset in a preprocessed line by setting aside the text both
 * lines share at their ends and aligning only what differs between.
 */
#include "reading/source_column.h"

#include <climits>

#include "reading/text_alignment.h"

int sourceColumn(const std::string& written, const std::string& made, size_t offset,
                 bool& changed) {
    changed = false;
    size_t prefix = 0;
    while (prefix < written.size() && prefix < made.size() && written[prefix] == made[prefix]) {
        ++prefix;
    }
    if (offset < prefix || written == made) return static_cast<int>(offset) + 1;
    size_t suffix = 0;
    // Leaving out the prefix keeps the two ends from overlapping in the shorter line.
    while (suffix < written.size() - prefix && suffix < made.size() - prefix &&
           written[written.size() - 1 - suffix] == made[made.size() - 1 - suffix]) {
        ++suffix;
    }
    // The shared end is counted from the right. For "a FOO b" made into "a 12 b", offset 5 is one
    // byte from the end, which gives 7 - 1 + 1 = column 7.
    if (offset >= made.size() - suffix) {
        return static_cast<int>(written.size() - (made.size() - offset)) + 1;
    }
    std::string_view writtenMiddle(written.data() + prefix, written.size() - prefix - suffix);
    std::string_view madeMiddle(made.data() + prefix, made.size() - prefix - suffix);
    size_t inMiddle = 0;
    changed = !alignedOffset(writtenMiddle, madeMiddle, offset - prefix, inMiddle);
    return static_cast<int>(prefix + inMiddle) + 1;
}

int columnAt(size_t offset) {
    return offset < static_cast<size_t>(INT_MAX) ? static_cast<int>(offset) + 1 : INT_MAX;
}

int fileColumn(const SourceLine& written, const std::string& made, size_t offset, bool& changed) {
    int inPiece = sourceColumn(written.text, made, offset, changed);
    // inPiece counts from 1 and pieceStart from 0, hence the step back.
    return columnAt(written.pieceStart + static_cast<size_t>(inPiece) - 1);
}
