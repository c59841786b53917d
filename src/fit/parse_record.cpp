#include "fit/parse_record.h"

#include "prep/preprocessor.h"

static_assert(Preprocessor::kMaxOutputSize < UINT32_MAX, "offsets are kept in 32 bits");

void SpanTable::reserve(size_t expected) {
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    if (size > slots.size()) slots.assign(size, Slot{});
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
    for (const Slot& slot : old) {
        if (slot.key != nullptr) put(slot.key, {slot.start, slot.end});
    }
}

void SpanTable::put(const void* key, Span span) {
    if (slots.empty()) reserve(16);
    if (2 * (used + 1) > slots.size()) grow();
    size_t at = slotOf(key);
    while (slots[at].key != nullptr && slots[at].key != key) at = (at + 1) & (slots.size() - 1);
    if (slots[at].key == nullptr) ++used;
    slots[at] = {key, static_cast<uint32_t>(span.start), static_cast<uint32_t>(span.end)};
}

Span SpanTable::get(const void* key) const {
    if (slots.empty()) return {};
    for (size_t at = slotOf(key); slots[at].key != nullptr; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at].key == key) return {slots[at].start, slots[at].end};
    }
    return {};
}

ParseRecord::ParseRecord(const char* base, size_t expected) : base(base) {
    // Bodies are instructions too: about one more for every other line.
    instructions.reserve(expected + expected / 2);
    conditions.reserve(expected);
}

void ParseRecord::nameRead(const char* start, const char* end) {
    names.push_back(spanOf(start, end));
}

void ParseRecord::instructionRead(const Instruction* instruction, const char* start,
                                  const char* end) {
    instructions.put(instruction, spanOf(start, end));
}

void ParseRecord::conditionRead(const Operand* condition, const char* start, const char* end) {
    conditions.put(condition, spanOf(start, end));
}
