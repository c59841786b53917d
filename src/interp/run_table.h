#pragma once

#include <cstdint>
#include <vector>

class Instruction;
class NodeList;

// The program's top-level instructions in a dense table, in program order,
// which the run loop goes through by position. The shapes that loops are
// made of (arithmetic and COPY on cells, GOTO, IF ... THEN GOTO on cells)
// are performed inside the loop itself, without a call; every other
// instruction runs its decoded step, exactly as the list loop would. Built
// when a program starts, since the program list does not change while it
// runs, and dropped when it ends.
class RunTable {
public:
    void build(const NodeList& program);
    void clear();
    // Whether a run loop from `start` can go through the table: `start` is
    // one of the instructions it was built from.
    bool holds(const Instruction* start) const;
    void runFrom(Instruction* start);

private:
    struct Entry {
        uint32_t code;
        // Where a jump goes on: the position after its target, or kRestart
        // for a line nobody has, which sends the loop back to its start.
        uint32_t after;
        // The operands' numbers, copied here since they never change: the
        // target's or left side's cell number, and the source's or right
        // side's number or cell number.
        int32_t first;
        int32_t second;
        // The cells those numbers name, where they are cells: their pages
        // are given memory when the table is built, and cells never move.
        int32_t* firstCell;
        int32_t* secondCell;
        Instruction* instruction;
    };

    static constexpr uint32_t kRestart = UINT32_MAX;

    // A subroutine's caller: where it goes on, and where its loop started.
    struct Call {
        uint32_t resumeAt;
        uint32_t start;
    };

    void run(uint32_t start);
    void call(const Entry*& entry, uint32_t& start, uint32_t target);
    static uint32_t codeFor(const Instruction& instruction);
    Entry entryFor(Instruction& instruction);
    int32_t* cellFor(int32_t number);

    std::vector<Entry> entries;
    std::vector<Call> calls;
    // Pages the table gave memory to; a bound keeps a program naming cells
    // in thousands of pages from reserving 4 MiB for each.
    uint32_t pagesGiven = 0;
};

// The program as the run loop goes through it, while it runs.
extern RunTable runTable;
