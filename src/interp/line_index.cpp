#include "interp/line_index.h"

#include "core/node_list.h"
#include "interp/instruction.h"

namespace {

// A plain table may hold this many slots per instruction before the hash
// table, two slots per instruction, is the smaller one.
constexpr uint64_t kSlotsPerInstruction = 4;
constexpr uint64_t kSmallestTable = 64;

uint32_t hashLine(int32_t line) {
    // Fibonacci hashing spreads consecutive line numbers over the table.
    return static_cast<uint32_t>(line) * 2654435769u;
}

Instruction* instructionOf(ListNode* node) { return static_cast<Instruction*>(node); }

}  // namespace

void LineIndex::build(const NodeList& program) {
    clear();
    int32_t lowest = 0;
    int32_t highest = 0;
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        int32_t line = instructionOf(node)->line;
        if (node == program.head || line < lowest) lowest = line;
        if (node == program.head || line > highest) highest = line;
    }
    uint64_t span = program.head == nullptr
                        ? 0
                        : static_cast<uint64_t>(static_cast<int64_t>(highest) - lowest) + 1;
    uint64_t roomForTable = kSlotsPerInstruction * static_cast<uint64_t>(program.count);
    if (span <= roomForTable || span <= kSmallestTable) {
        lowestLine = lowest;
        buildTable(program, static_cast<uint32_t>(span));
    } else {
        buildHash(program);
    }
    built = true;
}

// The earlier instruction of a line keeps its place.
void LineIndex::buildTable(const NodeList& program, uint32_t span) {
    byOffset.assign(span, nullptr);
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        Instruction* instruction = instructionOf(node);
        uint32_t offset =
            static_cast<uint32_t>(instruction->line) - static_cast<uint32_t>(lowestLine);
        if (byOffset[offset] == nullptr) byOffset[offset] = instruction;
    }
}

void LineIndex::buildHash(const NodeList& program) {
    hashed = true;
    uint32_t size = 16;
    while (size < static_cast<uint32_t>(program.count) * 2u) size <<= 1;
    slots.assign(size, Slot{});
    mask = size - 1;
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        Instruction* instruction = instructionOf(node);
        uint32_t position = hashLine(instruction->line) & mask;
        while (slots[position].instruction != nullptr &&
               slots[position].line != instruction->line) {
            position = (position + 1) & mask;
        }
        if (slots[position].instruction == nullptr) {
            slots[position] = Slot{instruction->line, instruction};
        }
    }
}

void LineIndex::clear() {
    byOffset.clear();
    lowestLine = 0;
    slots.clear();
    mask = 0;
    hashed = false;
    built = false;
}

Instruction* LineIndex::findHashed(int32_t line) const {
    uint32_t position = hashLine(line) & mask;
    while (slots[position].instruction != nullptr) {
        if (slots[position].line == line) return slots[position].instruction;
        position = (position + 1) & mask;
    }
    return nullptr;
}
