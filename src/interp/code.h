#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "interp/line_index.h"
#include "interp/operand.h"

class Instruction;
class RunObserver;

// The operation of an entry, made from interp/ops.def.
enum class Op : uint8_t {
#define FORM_OP(Type, family) Type,
#define OP(Name) Name,
#include "interp/ops.def"
#undef OP
#undef FORM_OP
};

// How an entry reaches an operand: the number it holds, the cell that number
// names, the cell named by that cell's content, or an operand the code holds
// (a name, a name INDIRECT, a string). Any stands, in the run loop's
// templates, for whichever of them the entry says.
enum class Ref : uint8_t { Literal, Cell, CellIndirect, Held, Any };

// One step of the executable form, 32 bytes (24 where pointers have 32
// bits): the operation, how it reaches its two operands a and b, c, where
// the run goes on when it does not go on at the next entry, and for a shape
// on cells the cells its operands number, so that such a cell is one load
// away.
struct Entry {
    Op op;
    uint8_t refs = 0;  // a's Ref in the low four bits, b's in the high four
    uint8_t aux = 0;   // a comparison mask, or READ's and WRITE's data kind
    uint8_t flags = 0;
    int32_t a = 0;
    int32_t b = 0;
    uint32_t c = 0;
    int32_t* cellA = nullptr;
    int32_t* cellB = nullptr;

    Ref refA() const { return static_cast<Ref>(refs & 15u); }
    Ref refB() const { return static_cast<Ref>(refs >> 4); }
};
static_assert(sizeof(Entry) == 16 + 2 * sizeof(int32_t*));

namespace entry_flags {
// Part of a body: the run loop goes on after the entry when it fails or
// ends, since a body's answer is dropped, and a GOTO only says where the
// run goes on once the enclosing instruction is done.
constexpr uint8_t kInBody = 1;
// Performs an instruction, or one test of a conditional or loop: the
// entries an observer of the run is told of.
constexpr uint8_t kWatched = 2;
}  // namespace entry_flags

// Positions that are no entry: the run loop's own start, for a jump to a
// line nobody has; no line at all, for GOSUB; no GOTO said anything yet.
constexpr uint32_t kRestart = UINT32_MAX;
constexpr uint32_t kNoLine = UINT32_MAX - 1;
constexpr uint32_t kNothingPending = UINT32_MAX - 2;

// Told of the entries made for each instruction, for a watcher of the run
// that wants to know which instruction each entry performs.
class EntryListener {
public:
    virtual ~EntryListener() = default;
    // The entry at `position` performs `instruction`, or one of its tests.
    virtual void entryMade(uint32_t position, const Instruction& instruction) = 0;
};

// A program as the run loop runs it: its instructions, bodies and all, as
// one array of entries in program order, with what entries cannot hold
// beside them. A conditional or loop is its tests with its bodies between
// them and jumps where a body ends; a GOTO goes on at the entry after its
// line's instruction. Made from the parser's records one top-level
// instruction at a time, so that a record can go as soon as it is made;
// complete once linked.
class Code {
public:
    // Appends a top-level instruction with everything nested in it.
    void append(const Instruction& instruction, EntryListener* listener = nullptr);
    // Once every instruction is in: the entry after the last, the lines'
    // index, and jumps to numbered lines pointed at their entries.
    void link();
    void clear();
    bool isLinked() const { return linked; }
    // Room for this many top-level instructions of an entry each.
    void reserve(size_t instructions);

    // Runs the linked program from its first instruction; with an observer,
    // through the loop that tells it of every entry it performs.
    void run(RunObserver* observer = nullptr);

    // Where a jump to `line` goes on: after the line's instruction, or
    // kRestart when no top-level instruction has the line.
    uint32_t afterLine(int32_t line) const {
        uint32_t ordinal = lineIndex.find(line);
        return ordinal == LineIndex::kNone ? kRestart : starts[ordinal + 1];
    }
    // Where a subroutine of `line` starts, or kNoLine.
    uint32_t startOfLine(int32_t line) const {
        uint32_t ordinal = lineIndex.find(line);
        return ordinal == LineIndex::kNone ? kNoLine : starts[ordinal];
    }
    // The line number of the instruction an entry performs.
    int32_t lineAt(uint32_t position) const { return lines[position]; }

    std::vector<Entry> entries;
    // The operands an entry cannot hold in 32 bits: names and strings, with
    // what a name learns as it is used, and what DECLARE binds a name to.
    std::vector<std::unique_ptr<Operand>> held;

private:
    friend class CodeBuilder;

    // The line of each entry's instruction, for the messages of failures.
    std::vector<int32_t> lines;
    // The first entry of each top-level instruction, and once linked, the
    // entry after the last.
    std::vector<uint32_t> starts;
    // The lines of the top-level instructions, until the index is made.
    std::vector<int32_t> topLines;
    // Entries whose c holds the number of a line until the code is linked.
    std::vector<uint32_t> lineJumps;
    // Pages of cells given memory for the shapes' pointers.
    uint32_t pagesGiven = 0;
    // Each held operand once, by what it is, until the code is linked.
    std::unordered_map<std::string, uint32_t> heldIndex;
    LineIndex lineIndex;
    bool linked = false;
};

// The program loaded or about to run.
extern Code programCode;
