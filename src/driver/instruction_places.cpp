/*
 * Notes, while a program is parsed and laid out as code, which piece of its text each code
 * position came from. For each line lineBegins comes first, then instructionRead keeps texts by
 * record address, then entryMade joins them to positions, which placeOf looks up.
 */
#include "driver/instruction_places.h"

#include "lang/char_class.h"

void InstructionPlaces::lineBegins(uint32_t index, const char* text) {
    textLine = index;
    lineStart = text;
    if (lineTexts.size() <= index) lineTexts.resize(index + 1);
    lineTexts[index] = text;
    // A later line's record may reuse an address, so the old texts must go.
    textsOfLine.clear();
}

// The blanks around the instruction are the line's, not its own.
void InstructionPlaces::instructionRead(const Instruction* instruction, const char* start,
                                        const char* end) {
    while (start < end && char_class::isBlank(*start)) ++start;
    while (end > start && char_class::isBlank(end[-1])) --end;
    textsOfLine[instruction] =
        Read{static_cast<uint32_t>(start - lineStart), std::string(start, end)};
}

void InstructionPlaces::entryMade(uint32_t position, const Instruction& instruction) {
    if (position >= byPosition.size()) {
        byPosition.resize(position + 1);
        placed.resize(position + 1);
    }
    auto read = textsOfLine.find(&instruction);
    // An entry whose record the parse did not report still gets its line, with offset 0 and no
    // text.
    byPosition[position] = read != textsOfLine.end()
                               ? Place{textLine, read->second.offset, read->second.text}
                               : Place{textLine, 0, ""};
    placed[position] = true;
}

const InstructionPlaces::Place* InstructionPlaces::placeOf(uint32_t position) const {
    return position < placed.size() && placed[position] ? &byPosition[position] : nullptr;
}
