#include "fit/fitted_lines.h"

#include "lang/char_class.h"
#include "lang/letter_case.h"

namespace {

// Whether the first word of the line could be the LINE of a label, in any
// letter case: such a line is not shared.
bool mayCarryLabel(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && char_class::isBlank(line[at])) ++at;
    static constexpr std::string_view kWord = "LINE";
    if (line.size() - at < kWord.size()) return false;
    for (size_t i = 0; i < kWord.size(); ++i) {
        if (letter_case::upper(line[at + i]) != kWord[i]) return false;
    }
    return true;
}

}  // namespace

const FittedLines::Fitted* FittedLines::find(std::string_view sourceLine) const {
    auto known = lines.find(sourceLine);
    return known == lines.end() ? nullptr : &known->second;
}

void FittedLines::remember(std::string_view sourceLine, std::string_view fittedLine,
                           Fitted fitted) {
    if (!readsAlikeEverywhere(sourceLine) || !readsAlikeEverywhere(fittedLine)) return;
    lines.emplace(sourceLine, fitted);
}

bool FittedLines::readsAlikeEverywhere(std::string_view line) { return !mayCarryLabel(line); }
