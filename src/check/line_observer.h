#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "parser/parse_observer.h"

// Where something was read: the preprocessed line, counted from 0, and the
// byte offset in it.
struct Place {
    size_t line = 0;
    size_t offset = 0;
};

struct NameSeen {
    size_t offset;
    std::string text;
};

// What the parse of one line after another showed: the names read on each
// line, how far each line got, and where every instruction and operand
// built was read. Records of the instructions and operands that a failed
// alternative built are overwritten when their memory serves again, so the
// places of those the program holds in the end are theirs.
class LineObserver : public ParseObserver {
public:
    void beginLine(size_t line, const char* text);

    void nameRead(const char* start, const char* end) override;
    void tokenRead(const char* end) override;
    void instructionBuilt(const Instruction& instruction, const char* start) override;
    void operandStarts(const Operand& operand, const char* start) override;

    // Of the line being parsed: the furthest point a token ended at, where
    // the last token ended, and whether it was a name (whose ending byte
    // the parser takes with it).
    size_t furthest = 0;
    size_t lastTokenEnd = 0;
    bool lastTokenWasName = false;
    // Names read on the line being parsed, each place once.
    std::vector<NameSeen> names;

    std::unordered_map<const Instruction*, Place> instructions;
    std::unordered_map<const Operand*, Place> operands;

private:
    size_t offsetOf(const char* position) const { return static_cast<size_t>(position - lineText); }

    size_t lineIndex = 0;
    const char* lineText = nullptr;
    size_t nameEnd = 0;
};
