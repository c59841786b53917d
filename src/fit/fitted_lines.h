#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The lines of one fit already written, by their source text. A line is
// read from its own text alone (and the line number it starts with, which
// only a line label changes), so a line spelled like one fitted before is
// fitted the same way and reads back the same: it is copied, and only its
// first occurrence is read back. Lines that carry a label, in the source or
// in the fitted text, are never shared, since what they read depends on
// where they stand.
class FittedLines {
public:
    // Where the fitted text of the instruction on such a line stands in the
    // fitted program, and how many forms it rewrote.
    struct Fitted {
        size_t start;
        size_t length;
        int forms;
    };

    // The earlier fit of a line spelled as `sourceLine`, or null.
    const Fitted* find(std::string_view sourceLine);

    // Keeps the fit of a line unless either text may carry a label.
    void remember(std::string_view sourceLine, std::string_view fittedLine, Fitted fitted);

    // Whether lines spelled as this one read alike wherever they stand: it
    // carries no label.
    static bool readsAlikeEverywhere(std::string_view line);

private:
    // A program whose lines all differ asks for every line once and keeps
    // every one: open addressing in one block of small slots, each with a
    // part of its line's hash, so that a line not seen before costs one
    // look at its slot and no walk through scattered nodes; the table grows
    // without reading a line again.
    struct Slot {
        uint32_t hashPart = 0;
        uint32_t entry = 0;  // 0: empty, else the index of the line + 1
    };
    struct Entry {
        // Points into the source text, which outlives the fit.
        std::string_view line;
        Fitted fitted;
    };
    // The slot that holds the line, or the empty one where it would go.
    size_t slotOf(std::string_view line, uint64_t hash) const;
    // Twice the slots, at least 16.
    void grow();

    std::vector<Slot> slots;
    std::vector<Entry> entries;
    // The line last looked for and where it would go: remembering it after
    // it was not found looks no further.
    std::string_view lastLine;
    uint64_t lastHash = 0;
    size_t lastSlot = 0;
};
