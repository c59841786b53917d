#include "driver/instruction_places.h"

#include "lang/char_class.h"

void InstructionPlaces::lineBegins(uint32_t line) {
    textLine = line;
    textsOfLine.clear();
}

// The blanks around the instruction are the line's, not its own.
void InstructionPlaces::instructionRead(const Instruction* instruction, const char* start,
                                        const char* end) {
    while (start < end && char_class::isBlank(*start)) ++start;
    while (end > start && char_class::isBlank(end[-1])) --end;
    textsOfLine[instruction] = std::string(start, end);
}

void InstructionPlaces::entryMade(uint32_t position, const Instruction& instruction) {
    if (position >= byPosition.size()) {
        byPosition.resize(position + 1);
        placed.resize(position + 1);
    }
    auto text = textsOfLine.find(&instruction);
    byPosition[position] = Place{textLine, text != textsOfLine.end() ? text->second : ""};
    placed[position] = true;
}

const InstructionPlaces::Place* InstructionPlaces::placeOf(uint32_t position) const {
    return position < placed.size() && placed[position] ? &byPosition[position] : nullptr;
}
