#include "fit/parse_record.h"

ParseRecord::ParseRecord(const char* base, size_t expected) : base(base) {
    instructions.reserve(expected);
    conditions.reserve(expected);
}

void ParseRecord::nameRead(const char* start, const char* end) {
    names.push_back(spanOf(start, end));
}

void ParseRecord::instructionRead(const Instruction* instruction, const char* start,
                                  const char* end) {
    instructions[instruction] = spanOf(start, end);
}

void ParseRecord::conditionRead(const Operand* condition, const char* start, const char* end) {
    conditions[condition] = spanOf(start, end);
}

Span ParseRecord::instructionSpan(const Instruction* instruction) const {
    auto found = instructions.find(instruction);
    return found == instructions.end() ? Span{} : found->second;
}

Span ParseRecord::conditionSpan(const Operand* condition) const {
    auto found = conditions.find(condition);
    return found == conditions.end() ? Span{} : found->second;
}
