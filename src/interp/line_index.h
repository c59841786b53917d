#pragma once

#include <cstdint>
#include <vector>

// Finds the first top-level instruction with a given line number without
// walking the program: the answer is the instruction's ordinal, its place
// among the top-level instructions. Built once the program is complete.
// Line numbers are mostly the source's own, one after another, so they
// usually index a plain table from the lowest line on; numbers spread too
// thinly for that (LINE labels far apart) go to an open-addressing hash
// table instead.
class LineIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // `lines` holds the line of each top-level instruction, in program order.
    void build(const std::vector<int32_t>& lines);
    void clear();

    // The first instruction in program order with this line, or kNone.
    uint32_t find(int32_t line) const {
        if (!hashed) {
            uint32_t offset = static_cast<uint32_t>(line) - static_cast<uint32_t>(lowestLine);
            return offset < byOffset.size() ? byOffset[offset] : kNone;
        }
        return findHashed(line);
    }

private:
    struct Slot {
        int32_t line = 0;
        uint32_t ordinal = kNone;
    };

    void buildTable(const std::vector<int32_t>& lines, uint32_t span);
    void buildHash(const std::vector<int32_t>& lines);
    uint32_t findHashed(int32_t line) const;

    // The plain table: the instruction of line lowestLine + offset.
    std::vector<uint32_t> byOffset;
    int32_t lowestLine = 0;
    // The hash table.
    std::vector<Slot> slots;
    uint32_t mask = 0;
    bool hashed = false;
};
