#pragma once

#include <cstdint>
#include <vector>

class Instruction;
class NodeList;

// Finds the first top-level instruction with a given line number without
// walking the program. Built once from the program list, which does not
// change while the program runs. Line numbers are mostly the source's own,
// one after another, so they usually index a plain table from the lowest
// line on; numbers spread too thinly for that (LINE labels far apart) go to
// an open-addressing hash table instead.
class LineIndex {
public:
    void build(const NodeList& program);
    void clear();
    bool isBuilt() const { return built; }

    // The first instruction in program order with this line, or none.
    Instruction* find(int32_t line) const {
        if (!hashed) {
            uint32_t offset = static_cast<uint32_t>(line) - static_cast<uint32_t>(lowestLine);
            return offset < byOffset.size() ? byOffset[offset] : nullptr;
        }
        return findHashed(line);
    }

private:
    struct Slot {
        int32_t line = 0;
        Instruction* instruction = nullptr;
    };

    void buildTable(const NodeList& program, uint32_t span);
    void buildHash(const NodeList& program);
    Instruction* findHashed(int32_t line) const;

    // The plain table: the instruction of line lowestLine + offset.
    std::vector<Instruction*> byOffset;
    int32_t lowestLine = 0;
    // The hash table.
    std::vector<Slot> slots;
    uint32_t mask = 0;
    bool hashed = false;
    bool built = false;
};

// Built once when the program starts running, so GOTO and GOSUB find their
// line without walking the program.
extern LineIndex lineIndex;
