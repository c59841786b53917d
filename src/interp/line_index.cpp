/*
 * Maps line numbers to ordinals, the positions of the lines in the vector given to build. The
 * build chooses by how widely the lines spread: a table indexed by distance from the lowest line,
 * or a hash table probed slot by slot. In both, kNone marks a free place.
 */
#include "interp/line_index.h"

#include <algorithm>

namespace {

// A plain table may hold this many slots per instruction before the hash
// table, two slots per instruction, is the smaller one.
constexpr uint64_t kSlotsPerInstruction = 4;
constexpr uint64_t kSmallestTable = 64;

uint32_t hashLine(int32_t line) {
    // Fibonacci hashing spreads consecutive line numbers over the table.
    return static_cast<uint32_t>(line) * 2654435769u;
}

}  // namespace

void LineIndex::build(const std::vector<int32_t>& lines) {
    clear();
    if (lines.empty()) return;
    auto [lowest, highest] = std::minmax_element(lines.begin(), lines.end());
    // Subtracted in 64 bits, since the full int32_t range spans 2^32 lines.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(*highest) - *lowest) + 1;
    if (span <= kSlotsPerInstruction * lines.size() || span <= kSmallestTable) {
        lowestLine = *lowest;
        buildTable(lines, static_cast<uint32_t>(span));
    } else {
        buildHash(lines);
    }
}

// The earlier instruction of a line keeps its place.
void LineIndex::buildTable(const std::vector<int32_t>& lines, uint32_t span) {
    byOffset.assign(span, kNone);
    for (uint32_t ordinal = 0; ordinal < lines.size(); ++ordinal) {
        uint32_t offset = static_cast<uint32_t>(lines[ordinal]) - static_cast<uint32_t>(lowestLine);
        if (byOffset[offset] == kNone) byOffset[offset] = ordinal;
    }
}

void LineIndex::buildHash(const std::vector<int32_t>& lines) {
    hashed = true;
    // A power of two, so that the mask wraps a probe; at least half the slots stay free, which
    // ends every search. 100 lines get 256 slots.
    uint32_t size = 16;
    while (size < lines.size() * 2u) size <<= 1;
    slots.assign(size, Slot{});
    mask = size - 1;
    for (uint32_t ordinal = 0; ordinal < lines.size(); ++ordinal) {
        int32_t line = lines[ordinal];
        uint32_t position = hashLine(line) & mask;
        while (slots[position].ordinal != kNone && slots[position].line != line) {
            position = (position + 1) & mask;
        }
        // A repeated line stops at its own slot, so its first ordinal stays.
        if (slots[position].ordinal == kNone) slots[position] = Slot{line, ordinal};
    }
}

void LineIndex::clear() {
    byOffset = {};
    lowestLine = 0;
    slots = {};
    mask = 0;
    hashed = false;
}

// Needs the slots buildHash made: with none, the first probe reads out of range.
uint32_t LineIndex::findHashed(int32_t line) const {
    uint32_t position = hashLine(line) & mask;
    while (slots[position].ordinal != kNone) {
        if (slots[position].line == line) return slots[position].ordinal;
        position = (position + 1) & mask;
    }
    return kNone;
}
