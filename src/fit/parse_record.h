#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "parser/parse_observer.h"

// Where the parts of a program stand in its text, as offsets from the
// text's first byte: every run read as a name, and the span of every
// instruction and condition built. Failed alternatives report too; a later
// report for the same instruction or condition replaces an earlier one, and
// names are filtered against the final parse by the caller.
struct Span {
    size_t start = 0;
    size_t end = 0;
};

// Spans by the address of what they belong to: open addressing in one
// block, since a long program reports millions of them and asks for each
// again.
class SpanTable {
public:
    void reserve(size_t expected);
    void put(const void* key, Span span);
    Span get(const void* key) const;

private:
    // Offsets fit in 32 bits, since a program text is bounded well below
    // that: a slot is two words, not three.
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

    void nameRead(const char* start, const char* end) override;
    void instructionRead(const Instruction* instruction, const char* start,
                         const char* end) override;
    void conditionRead(const Operand* condition, const char* start, const char* end) override;

    Span instructionSpan(const Instruction* instruction) const {
        return instructions.get(instruction);
    }
    Span conditionSpan(const Operand* condition) const { return conditions.get(condition); }

    std::vector<Span> names;

private:
    Span spanOf(const char* start, const char* end) const {
        return {static_cast<size_t>(start - base), static_cast<size_t>(end - base)};
    }

    const char* base;
    SpanTable instructions;
    SpanTable conditions;
};
