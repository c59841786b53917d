#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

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
    const Fitted* find(std::string_view sourceLine) const;

    // Keeps the fit of a line unless either text may carry a label.
    void remember(std::string_view sourceLine, std::string_view fittedLine, Fitted fitted);

    // Whether lines spelled as this one read alike wherever they stand: it
    // carries no label.
    static bool readsAlikeEverywhere(std::string_view line);

private:
    // The views point into the source text, which outlives the fit.
    std::unordered_map<std::string_view, Fitted> lines;
};
