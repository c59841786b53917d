/*
 * Records where the pieces of a parsed text stand, in hash tables keyed by the address of each
 * piece. beginLine sets the line that token offsets count from, so it precedes a line's reports,
 * while stored spans count from the text's base. The reports then fill the tables and the line's
 * progress fields, which the lookups read back.
 */
#include "reading/parse_record.h"

#include <algorithm>

#include "interp/instruction.h"
#include "lang/char_class.h"
#include "prep/preprocessor.h"

static_assert(Preprocessor::kMaxOutputSize < UINT32_MAX, "offsets are kept in 32 bits");

void SpanTable::reserve(size_t expected) {
    // The size stays a power of two, because slots are wrapped with a mask, and at least twice the
    // expected keys: 100 keys get 256 slots.
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    if (size > slots.size()) slots.assign(size, Slot{});
    used = 0;
}

void SpanTable::clear() {
    constexpr size_t kKept = 64;
    if (used == 0) return;
    // Emptying costs time in proportion to the slots, so a table one long line enlarged is cut
    // back instead of being wiped at full size for each line.
    if (slots.size() > kKept) {
        slots.assign(kKept, Slot{});
    } else {
        std::fill(slots.begin(), slots.end(), Slot{});
    }
    used = 0;
}

// Records are made one after another in large blocks, and asked for in
// nearly the same order: neighbours by address stay neighbours here, which
// keeps the walk through a long program in the cache.
size_t SpanTable::slotOf(const void* key) const {
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(key) >> 4) & (slots.size() - 1);
}

void SpanTable::grow() {
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(old.size() * 2, Slot{});
    used = 0;
    // Each key's slot depends on the table size, so the entries are put in anew, which also counts
    // them again.
    for (const Slot& slot : old) {
        if (slot.key != nullptr) put(slot.key, {slot.start, slot.end});
    }
}

void SpanTable::put(const void* key, Span span) {
    if (slots.empty()) reserve(16);
    // At least half the slots stay free, so probing always meets a free one: with 16 slots, the
    // ninth key grows the table to 32. A null key marks a free slot and can't be stored.
    if (2 * (used + 1) > slots.size()) grow();
    size_t at = slotOf(key);
    while (slots[at].key != nullptr && slots[at].key != key) at = (at + 1) & (slots.size() - 1);
    if (slots[at].key == nullptr) ++used;
    slots[at] = {key, static_cast<uint32_t>(span.start), static_cast<uint32_t>(span.end)};
}

// An unknown key gives the span 0 to 0; find tells it apart from a recorded one.
Span SpanTable::get(const void* key) const {
    Span span;
    find(key, span);
    return span;
}

bool SpanTable::find(const void* key, Span& span) const {
    if (slots.empty()) return false;
    for (size_t at = slotOf(key); slots[at].key != nullptr; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at].key == key) {
            span = {slots[at].start, slots[at].end};
            return true;
        }
    }
    return false;
}

ParseRecord::ParseRecord(const char* base, size_t expected) : base(base) {
    // Bodies are instructions too: about one more for every other line.
    instructions.reserve(expected + expected / 2);
    keywords.reserve(expected + expected / 2);
    conditions.reserve(expected);
    // An instruction has up to three operands, and a condition two.
    operands.reserve(3 * expected);
}

void ParseRecord::beginLine(const char* start, bool forget) {
    if (forget) {
        instructions.clear();
        keywords.clear();
        conditions.clear();
        operands.clear();
        names.clear();
    }
    line = start;
    furthest = 0;
    lastTokenEnd = 0;
    lastTokenWasName = false;
    nameEnd = 0;
    typesRead = 0;
}

void ParseRecord::nameRead(const char* start, const char* end) {
    names.push_back(spanOf(start, end));
    nameEnd = lineOffset(end);
}

void ParseRecord::tokenRead(const char* end) {
    size_t offset = lineOffset(end);
    if (offset > furthest) furthest = offset;
    lastTokenEnd = offset;
    // A name has to be reported before its token, since equal ends identify it; the test against 0
    // excludes the value nameEnd has at a line's start.
    lastTokenWasName = offset == nameEnd && offset > 0;
}

void ParseRecord::instructionBuilt(const Instruction& instruction, const char* start) {
    while (char_class::isBlank(*start)) ++start;
    keywords.put(&instruction, spanOf(start, start));
}

void ParseRecord::operandStarts(const Operand& operand, const char* start) {
    operands.put(&operand, spanOf(start, start));
}

bool ParseRecord::operandStart(const Operand* operand, size_t& start) const {
    Span span;
    if (!operands.find(operand, span)) return false;
    start = span.start;
    return true;
}

void ParseRecord::instructionRead(const Instruction* instruction, const char* start,
                                  const char* end) {
    instructions.put(instruction, spanOf(start, end));
    // The type is a bit position, so it has to be below 32.
    typesRead |= 1u << instruction->type;
}

void ParseRecord::conditionRead(const Operand* condition, const char* start, const char* end) {
    conditions.put(condition, spanOf(start, end));
}
