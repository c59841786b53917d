#pragma once

#include <cstdint>
#include <vector>

class Instruction;
class NodeList;

// Finds the first top-level instruction with a given line number without
// walking the program: an open-addressing table built once from the program
// list, which does not change while the program runs.
class LineIndex {
public:
    void build(const NodeList& program);
    void clear();
    bool isBuilt() const { return built; }
    // The first instruction in program order with this line, or none.
    Instruction* find(int32_t line) const;

private:
    struct Slot {
        int32_t line = 0;
        Instruction* instruction = nullptr;
    };
    std::vector<Slot> slots;
    uint32_t mask = 0;
    bool built = false;
};
