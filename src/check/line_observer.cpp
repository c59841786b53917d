/*
 * Turns the pointers reported during a parse into offsets from the text last given to beginLine,
 * which must therefore come before any report about that line.
 */
#include "check/line_observer.h"

#include "lang/char_class.h"

void LineObserver::beginLine(size_t line, const char* text) {
    lineIndex = line;
    lineText = text;
    furthest = 0;
    lastTokenEnd = 0;
    lastTokenWasName = false;
    nameEnd = 0;
    names.clear();
}

void LineObserver::nameRead(const char* start, const char* end) {
    size_t offset = offsetOf(start);
    nameEnd = offsetOf(end);
    for (const NameSeen& name : names) {
        // A place read again keeps its first record.
        if (name.offset == offset) return;
    }
    names.push_back({offset, std::string(start, end)});
}

void LineObserver::tokenRead(const char* end) {
    size_t offset = offsetOf(end);
    if (offset > furthest) furthest = offset;
    lastTokenEnd = offset;
    // The token is a name if it ends where the latest name did; offset 0 would match the reset
    // nameEnd.
    lastTokenWasName = offset == nameEnd && offset > 0;
}

void LineObserver::instructionBuilt(const Instruction& instruction, const char* start) {
    while (char_class::isBlank(*start)) ++start;
    instructions[&instruction] = Place{lineIndex, offsetOf(start)};
}

void LineObserver::operandStarts(const Operand& operand, const char* start) {
    operands[&operand] = Place{lineIndex, offsetOf(start)};
}
