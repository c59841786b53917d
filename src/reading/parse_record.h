#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "parser/parse_observer.h"

// Where the parts of a program stand in its text, as offsets from the
// text's first byte: every run read as a name, the span of every
// instruction and condition built, where each instruction's keyword and each
// operand begins, and how far the parse of each line got. Failed
// alternatives report too; a later report for the same instruction,
// condition or operand replaces an earlier one (their memory serves again),
// and names are filtered against the final parse by the caller.
// Offsets fit in 32 bits, since a program text is bounded well below that.
struct Span {
    uint32_t start = 0;
    uint32_t end = 0;
};

// Spans by the address of what they belong to: open addressing in one
// block, since a long program reports millions of them and asks for each
// again.
class SpanTable {
public:
    void reserve(size_t expected);
    // Empties it for the next line, keeping its room unless a long line
    // made it large.
    void clear();
    void put(const void* key, Span span);
    Span get(const void* key) const;
    bool find(const void* key, Span& span) const;

private:
    // A slot is two words, not three.
    struct Slot {
        const void* key = nullptr;
        uint32_t start = 0;
        uint32_t end = 0;
    };
    size_t slotOf(const void* key) const;
    void grow();

    std::vector<Slot> slots;
    size_t used = 0;
};

class ParseRecord : public ParseObserver {
public:
    // `expected` instructions are about to be read: room is made for them.
    ParseRecord(const char* base, size_t expected);

    // The parse of the line that starts at `line` begins. `forget` lets the
    // places and names of the lines before go, as a record that follows one
    // line at a time does.
    void beginLine(const char* line, bool forget = false);

    void nameRead(const char* start, const char* end) override;
    void tokenRead(const char* end) override;
    void instructionBuilt(const Instruction& instruction, const char* start) override;
    void operandStarts(const Operand& operand, const char* start) override;
    void instructionRead(const Instruction* instruction, const char* start,
                         const char* end) override;
    void conditionRead(const Operand* condition, const char* start, const char* end) override;

    // From its label, if any, to its end.
    Span instructionSpan(const Instruction* instruction) const {
        return instructions.get(instruction);
    }
    // Where its leading keyword begins.
    size_t keywordStart(const Instruction* instruction) const {
        return keywords.get(instruction).start;
    }
    Span conditionSpan(const Operand* condition) const { return conditions.get(condition); }
    bool operandStart(const Operand* operand, size_t& start) const;

    // Every run read as a name, in the order of the reports.
    std::vector<Span> names;

    // Of the line being parsed, as offsets from its start: the furthest
    // point a token ended at, where the last token ended, and whether it was
    // a name (whose ending byte the parser takes with it); and the types of
    // every instruction read on it, as bits.
    size_t furthest = 0;
    size_t lastTokenEnd = 0;
    bool lastTokenWasName = false;
    uint32_t typesRead = 0;

private:
    Span spanOf(const char* start, const char* end) const {
        return {static_cast<uint32_t>(start - base), static_cast<uint32_t>(end - base)};
    }

    size_t lineOffset(const char* position) const { return static_cast<size_t>(position - line); }

    const char* base;
    const char* line = nullptr;
    size_t nameEnd = 0;
    SpanTable instructions;
    SpanTable keywords;
    SpanTable conditions;
    SpanTable operands;
};
