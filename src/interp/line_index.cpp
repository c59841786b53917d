#include "interp/line_index.h"

#include "core/node_list.h"
#include "interp/instruction.h"

namespace {

uint32_t hashLine(int32_t line) {
    // Fibonacci hashing spreads consecutive line numbers over the table.
    return static_cast<uint32_t>(line) * 2654435769u;
}

}  // namespace

void LineIndex::build(const NodeList& program) {
    uint32_t size = 16;
    while (size < static_cast<uint32_t>(program.count) * 2u) size <<= 1;
    slots.assign(size, Slot{});
    mask = size - 1;
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        auto* instruction = static_cast<Instruction*>(node);
        uint32_t position = hashLine(instruction->line) & mask;
        while (slots[position].instruction != nullptr &&
               slots[position].line != instruction->line) {
            position = (position + 1) & mask;
        }
        // The earlier instruction of a line keeps its place.
        if (slots[position].instruction == nullptr) {
            slots[position] = Slot{instruction->line, instruction};
        }
    }
    built = true;
}

void LineIndex::clear() {
    slots.clear();
    mask = 0;
    built = false;
}

Instruction* LineIndex::find(int32_t line) const {
    uint32_t position = hashLine(line) & mask;
    while (slots[position].instruction != nullptr) {
        if (slots[position].line == line) return slots[position].instruction;
        position = (position + 1) & mask;
    }
    return nullptr;
}
