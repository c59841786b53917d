#include "fit/fitted_lines.h"

#include <functional>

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

// The low half of the hash, which places a line in any table of up to 2^32
// slots and tells most other lines of its probe apart.
uint32_t hashPartOf(uint64_t hash) { return static_cast<uint32_t>(hash); }

}  // namespace

void FittedLines::grow() {
    size_t size = slots.empty() ? 16 : 2 * slots.size();
    std::vector<Slot> old;
    old.swap(slots);
    slots.resize(size);
    size_t mask = size - 1;
    // The lines kept all differ: each goes to the first empty slot of its probe.
    for (const Slot& slot : old) {
        if (slot.entry == 0) continue;
        size_t at = slot.hashPart & mask;
        while (slots[at].entry != 0) at = (at + 1) & mask;
        slots[at] = slot;
    }
    lastLine = {};
}

size_t FittedLines::slotOf(std::string_view line, uint64_t hash) const {
    size_t mask = slots.size() - 1;
    size_t at = static_cast<size_t>(hash) & mask;
    for (; slots[at].entry != 0; at = (at + 1) & mask) {
        if (slots[at].hashPart == hashPartOf(hash) && entries[slots[at].entry - 1].line == line) {
            break;
        }
    }
    return at;
}

const FittedLines::Fitted* FittedLines::find(std::string_view sourceLine) {
    if (slots.empty()) return nullptr;
    lastLine = sourceLine;
    lastHash = std::hash<std::string_view>{}(sourceLine);
    lastSlot = slotOf(sourceLine, lastHash);
    const Slot& slot = slots[lastSlot];
    return slot.entry == 0 ? nullptr : &entries[slot.entry - 1].fitted;
}

void FittedLines::remember(std::string_view sourceLine, std::string_view fittedLine,
                           Fitted fitted) {
    if (!readsAlikeEverywhere(sourceLine) || !readsAlikeEverywhere(fittedLine)) return;
    if (2 * (entries.size() + 1) > slots.size()) grow();
    bool lookedFor = lastLine.data() == sourceLine.data() && lastLine.size() == sourceLine.size();
    uint64_t hash = lookedFor ? lastHash : std::hash<std::string_view>{}(sourceLine);
    size_t at = lookedFor ? lastSlot : slotOf(sourceLine, hash);
    lastLine = {};
    if (slots[at].entry != 0) return;
    entries.push_back({sourceLine, fitted});
    slots[at] = {hashPartOf(hash), static_cast<uint32_t>(entries.size())};
}

bool FittedLines::readsAlikeEverywhere(std::string_view line) { return !mayCarryLabel(line); }
