// The executable form made from the parser's records: each instruction as
// the entries that perform it, in program order.
#include "interp/code.h"

#include <algorithm>
#include <array>

#include "interp/cells.h"
#include "interp/instruction.h"

using entry_flags::kInBody;
using entry_flags::kWatched;

Code programCode;

namespace {

// A string written in the COPY itself; a name never counts, whatever it
// stands for.
bool isStringLiteral(const Operand& operand) {
    const char* text = operand.text.text();
    return text != nullptr && text[0] != '\0' && operand.kind != kName &&
           operand.kind != kNameIndirect;
}

// The first of the four shapes of an operation on cells, whose order in
// interp/ops.def is CL, CC, IL, IC; kFinish where the form has none.
Op firstCellShapeOf(int32_t type) {
    switch (type) {
        case kAdd:
            return Op::AddCL;
        case kSub:
            return Op::SubCL;
        case kMul:
            return Op::MulCL;
        case kCopy:
            return Op::CopyCL;
        default:
            return Op::Finish;
    }
}

// The general entry of each form that runs as one entry, by type code; a
// conditional or loop has none.
constexpr std::array<Op, kInstructionTypeCount> kGeneralOps = [] {
    std::array<Op, kInstructionTypeCount> ops{};
    ops.fill(Op::Invalid);
#define FORM_OP(Type, family) ops[k##Type] = Op::Type;
#define OP(Name)
#include "interp/ops.def"
#undef OP
#undef FORM_OP
    return ops;
}();

Op generalOpOf(int32_t type) { return kGeneralOps[formOf(type).type]; }

// What the operand stands for and how an entry reaches it.
struct OperandRef {
    Ref ref;
    int32_t value;
};

// A test of a condition: the two sides it compares, and the comparisons
// that make it go elsewhere.
struct Comparison {
    OperandRef left;
    OperandRef right;
    uint8_t mask;
};

// The kinds a shape on cells takes, from the order of interp/ops.def: the
// variants CL, CC, IL, IC, that is the first operand a cell or a cell
// INDIRECT, the second a literal or a cell.
int cellVariant(const OperandRef& first, const OperandRef& second) {
    bool firstIsCell = first.ref == Ref::Cell || first.ref == Ref::CellIndirect;
    bool secondIsCell = second.ref == Ref::Literal || second.ref == Ref::Cell;
    if (!firstIsCell || !secondIsCell) return -1;
    return (first.ref == Ref::CellIndirect ? 2 : 0) + (second.ref == Ref::Cell ? 1 : 0);
}

constexpr int kMasksOfRelations = 6;

// A test of cells, or a jump on one, has a shape of its own for each mask
// of a relation; any other takes the general entry.
Op testShape(Op general, const OperandRef& left, const OperandRef& right, uint8_t mask) {
    int variant = cellVariant(left, right);
    if (variant < 0 || mask == 0 || mask == kEveryComparison) return general;
    return static_cast<Op>(static_cast<int>(general) + 1 + variant * kMasksOfRelations + mask - 1);
}

uint8_t refsOf(const OperandRef& a, const OperandRef& b) {
    return static_cast<uint8_t>(static_cast<uint8_t>(a.ref) | static_cast<uint8_t>(b.ref) << 4);
}

}  // namespace

// Lays out one top-level instruction. Bodies are laid out where they run:
// after the test that lets them run, before the test or jump that follows
// them; a loop tests its condition before its body and again after it.
class CodeBuilder {
public:
    CodeBuilder(Code& code, EntryListener* listener) : code(code), listener(listener) {}

    void appendTopLevel(const Instruction& instruction) {
        code.starts.push_back(here());
        code.topLines.push_back(instruction.line);
        bodyMayJump = false;
        if (isJumpOnCondition(instruction)) {
            appendJumpOnCondition(instruction);
            return;
        }
        appendInstruction(instruction, false);
        // The GOTO of a body says where the run goes on; it goes on there
        // once the instruction is done.
        if (bodyMayJump) add(Entry{Op::Resume}, instruction);
    }

private:
    uint32_t here() const { return static_cast<uint32_t>(code.entries.size()); }

    uint32_t add(Entry entry, const Instruction& instruction) {
        uint32_t position = here();
        code.entries.push_back(entry);
        code.lines.push_back(instruction.line);
        if ((entry.flags & kWatched) != 0 && listener != nullptr) {
            listener->entryMade(position, instruction);
        }
        return position;
    }

    // Where an entry of `position` goes on, once that place is known.
    void pointAt(uint32_t position, uint32_t target) { code.entries[position].c = target; }

    uint32_t addLineJump(Entry entry, const Instruction& instruction) {
        uint32_t position = add(entry, instruction);
        code.lineJumps.push_back(position);
        return position;
    }

    static uint8_t flagsFor(bool inBody) { return kWatched | (inBody ? kInBody : 0); }

    // Names and strings are held once each, however often the program
    // spells them: two operands spelled alike behave alike.
    uint32_t hold(const Operand& operand, int32_t kind) {
        const char* text = operand.text.text();
        std::string key(1, static_cast<char>(kind));
        key.append(reinterpret_cast<const char*>(&operand.value), sizeof operand.value);
        key += text != nullptr ? '+' : '-';
        if (text != nullptr) key += text;
        auto [found, isNew] = code.heldIndex.try_emplace(key, code.held.size());
        if (isNew) {
            auto held = std::make_unique<Operand>();
            held->kind = kind;
            held->value = operand.value;
            held->text.assign(operand.text);
            code.held.push_back(std::move(held));
        }
        return found->second;
    }

    OperandRef refOf(const Operand& operand) {
        switch (operand.kind) {
            case kCell:
                return {Ref::Cell, operand.value};
            case kCellIndirect:
                return {Ref::CellIndirect, operand.value};
            case kName:
            case kNameIndirect:
                return {Ref::Held, static_cast<int32_t>(hold(operand, operand.kind))};
            default:
                // A string stands for its value, 0, but in a COPY; and a
                // kind nobody knows stands for its value and has no cell.
                return {Ref::Literal, operand.value};
        }
    }

    // A condition is a relation of two operands, or one operand that holds
    // when it is not 0. `sense` says when the body runs; `whenLetting`
    // whether the test goes elsewhere when it lets the body run or when not.
    Comparison comparisonOf(const Operand& condition, Sense sense, bool whenLetting) {
        Comparison comparison{};
        if (condition.count == 2) {
            comparison.left = refOf(*static_cast<const Operand*>(condition.head));
            comparison.right = refOf(*static_cast<const Operand*>(condition.head->next));
            comparison.mask = relationMask(condition.value);
        } else {
            comparison.left = refOf(condition);
            comparison.right = {Ref::Literal, 0};
            comparison.mask = relationMask(kNotEqual);
        }
        if ((sense == Sense::Fails) == whenLetting) comparison.mask ^= kEveryComparison;
        return comparison;
    }

    uint32_t addTest(const Instruction& instruction, const Operand& condition, Sense sense,
                     bool whenLetting, bool inBody, uint32_t target = 0) {
        Comparison test = comparisonOf(condition, sense, whenLetting);
        return add(Entry{testShape(Op::Test, test.left, test.right, test.mask),
                         refsOf(test.left, test.right), test.mask, flagsFor(inBody),
                         test.left.value, test.right.value, target},
                   instruction);
    }

    // IF c THEN GOTO a number, the commonest jump of a loop, is one entry of
    // its own at the top level.
    static bool isJumpOnCondition(const Instruction& instruction) {
        const Instruction* body = instruction.body();
        return instruction.type == kIfThen && body != nullptr && body->type == kGoto &&
               body->target().kind == kLiteral;
    }

    void appendJumpOnCondition(const Instruction& instruction) {
        Comparison test = comparisonOf(instruction.condition(), Sense::Holds, true);
        addLineJump(
            Entry{testShape(Op::IfGoto, test.left, test.right, test.mask),
                  refsOf(test.left, test.right), test.mask, kWatched, test.left.value,
                  test.right.value, static_cast<uint32_t>(instruction.body()->target().value)},
            instruction);
    }

    void appendBody(const Instruction* body) {
        if (body != nullptr) appendInstruction(*body, true);
    }

    void appendInstruction(const Instruction& instruction, bool inBody) {
        const Form& form = formOf(instruction.type);
        switch (form.family) {
            case Family::None:
            case Family::End:
                add(Entry{inBody ? Op::Nop : generalOpOf(instruction.type), 0, 0, flagsFor(inBody)},
                    instruction);
                return;
            case Family::Jump:
                return appendJump(instruction, inBody);
            case Family::Arithmetic:
            case Family::Copy:
                return appendArithmetic(instruction, inBody);
            case Family::Transfer: {
                OperandRef operand = refOf(instruction.transferred());
                add(Entry{generalOpOf(instruction.type), refsOf(operand, {}),
                          static_cast<uint8_t>(instruction.dataKind() == kCharData ? kCharData
                                                                                   : kIntegerData),
                          flagsFor(inBody), operand.value},
                    instruction);
                return;
            }
            case Family::Declaration: {
                // What the name will stand for is held whole: DECLARE binds
                // the operand itself, text and all.
                int32_t source =
                    static_cast<int32_t>(hold(instruction.source(), instruction.source().kind));
                int32_t name = static_cast<int32_t>(hold(instruction.declaredName(), kName));
                add(Entry{Op::Declaration, refsOf({Ref::Held, 0}, {Ref::Held, 0}), 0,
                          flagsFor(inBody), source, name},
                    instruction);
                return;
            }
            case Family::Guard:
                return appendGuard(instruction, form, inBody);
            case Family::Choice:
                return appendChoice(instruction, form, inBody);
            case Family::TestFirst:
                return appendTestFirst(instruction, form, inBody);
            case Family::BodyFirst:
                return appendBodyFirst(instruction, form, inBody);
        }
    }

    void appendJump(const Instruction& jump, bool inBody) {
        if (inBody && jump.type == kGoto) bodyMayJump = true;
        const Operand& target = jump.target();
        if (target.kind == kLiteral) {
            Op op = jump.type == kGoto ? Op::GotoLine : Op::GosubLine;
            addLineJump(
                Entry{op, 0, 0, flagsFor(inBody), 0, 0, static_cast<uint32_t>(target.value)}, jump);
            return;
        }
        OperandRef line = refOf(target);
        add(Entry{generalOpOf(jump.type), refsOf(line, {}), 0, flagsFor(inBody), line.value}, jump);
    }

    // The target is b, the source a.
    void appendArithmetic(const Instruction& instruction, bool inBody) {
        const Operand& source = instruction.source();
        if (instruction.type == kCopy && isStringLiteral(source)) {
            OperandRef target = refOf(instruction.target());
            add(Entry{Op::CopyString, refsOf({Ref::Held, 0}, target), 0, flagsFor(inBody),
                      static_cast<int32_t>(hold(source, source.kind)), target.value},
                instruction);
            return;
        }
        OperandRef target = refOf(instruction.target());
        OperandRef from = refOf(source);
        Op op = generalOpOf(instruction.type);
        Op shapes = firstCellShapeOf(instruction.type);
        int variant = cellVariant(target, from);
        if (shapes != Op::Finish && variant >= 0) {
            op = static_cast<Op>(static_cast<int>(shapes) + variant);
        }
        add(Entry{op, refsOf(from, target), 0, flagsFor(inBody), from.value, target.value},
            instruction);
    }

    // A test of the second condition that a form without one does not have
    // is its first test again, whose target is given twice.
    void appendGuard(const Instruction& guard, const Form& form, bool inBody) {
        uint32_t first = addTest(guard, guard.condition(), form.conditionSense, false, inBody);
        uint32_t second = form.hasSecondCondition() ? addTest(guard, guard.secondCondition(),
                                                              form.secondSense, false, inBody)
                                                    : first;
        appendBody(guard.body());
        pointAt(first, here());
        pointAt(second, here());
    }

    void appendChoice(const Instruction& choice, const Form& form, bool inBody) {
        uint32_t test = addTest(choice, choice.condition(), form.conditionSense, false, inBody);
        appendBody(choice.body());
        uint32_t pastElse = add(Entry{Op::Jump, 0, 0, inBody ? kInBody : uint8_t{0}}, choice);
        pointAt(test, here());
        appendBody(choice.elseBody());
        pointAt(pastElse, here());
    }

    // The counting loop: WHILE a cell or a name against a number DO ADD,
    // SUB or MUL a number TO a cell or a name.
    static bool isCountingLoop(const Instruction& loop, const Form& form) {
        const Instruction* body = loop.body();
        const Operand& condition = loop.condition();
        if (form.hasSecondCondition() || body == nullptr || condition.count != 2) return false;
        const auto& left = *static_cast<const Operand*>(condition.head);
        const auto& right = *static_cast<const Operand*>(condition.head->next);
        auto isCellOrName = [](const Operand& operand) {
            return operand.kind == kCell || operand.kind == kName;
        };
        bool counts = body->type == kAdd || body->type == kSub || body->type == kMul;
        return counts && isCellOrName(left) && right.kind == kLiteral &&
               isCellOrName(body->target()) && body->source().kind == kLiteral;
    }

    // With a second condition the test after the body is two tests: the
    // first condition ends the loop, the second goes round again.
    void appendTestFirst(const Instruction& loop, const Form& form, bool inBody) {
        uint32_t first = addTest(loop, loop.condition(), form.conditionSense, false, inBody);
        if (isCountingLoop(loop, form)) code.entries[first].op = Op::Count;
        bool twoConditions = form.hasSecondCondition();
        uint32_t second =
            twoConditions ? addTest(loop, loop.secondCondition(), form.secondSense, false, inBody)
                          : first;
        uint32_t body = here();
        appendBody(loop.body());
        uint32_t again = first;
        if (twoConditions) {
            again = addTest(loop, loop.condition(), form.conditionSense, false, inBody);
            addTest(loop, loop.secondCondition(), form.secondSense, true, inBody, body);
        } else {
            addTest(loop, loop.condition(), form.conditionSense, true, inBody, body);
        }
        for (uint32_t test : {first, second, again}) pointAt(test, here());
    }

    void appendBodyFirst(const Instruction& loop, const Form& form, bool inBody) {
        uint32_t body = here();
        appendBody(loop.body());
        addTest(loop, loop.condition(), form.conditionSense, true, inBody, body);
    }

    Code& code;
    EntryListener* listener;
    bool bodyMayJump = false;
};

void Code::append(const Instruction& instruction, EntryListener* listener) {
    CodeBuilder(*this, listener).appendTopLevel(instruction);
}

namespace {

// Text is printed by one WRITE CHAR of a number after another; the first of
// such a run writes the bytes of all of them (up to a bound) in one entry.
// A jump into the middle of a run lands on an entry that writes the rest.
// Fuzz builds spend their budget per entry, so they run each one alone.
#ifdef GLOMMERAX_FUZZ_BUDGET
constexpr uint32_t kLongestRun = 1;
#else
constexpr uint32_t kLongestRun = 64;
#endif

// Which operands a shape on cells reaches by pointer, a's or b's or both
// (a cell, or for INDIRECT the cell that numbers it), and the general entry
// that does its work where a pointer cannot be had.
struct ShapeCells {
    bool a = false;
    bool b = false;
    Op general = Op::Finish;
};

int offsetIn(Op op, Op first, Op last) {
    auto at = static_cast<int>(op);
    return at >= static_cast<int>(first) && at <= static_cast<int>(last)
               ? at - static_cast<int>(first)
               : -1;
}

bool shapeCellsOf(Op op, ShapeCells& cells) {
    constexpr int32_t kArithmeticOfShapes[] = {kAdd, kSub, kMul, kCopy};
    int offset = offsetIn(op, Op::AddCL, Op::CopyIC);
    if (offset >= 0) {
        // The target is b, always a cell or a cell INDIRECT here.
        cells = {offset % 4 % 2 == 1, true, generalOpOf(kArithmeticOfShapes[offset / 4])};
        return true;
    }
    for (Op general : {Op::Test, Op::IfGoto}) {
        offset = offsetIn(op, static_cast<Op>(static_cast<int>(general) + 1),
                          static_cast<Op>(static_cast<int>(general) + 4 * kMasksOfRelations));
        if (offset >= 0) {
            cells = {true, offset / kMasksOfRelations % 2 == 1, general};
            return true;
        }
    }
    return false;
}

// A cell's page is given memory now, so that the cell stays where it is;
// a bound keeps a program naming cells in thousands of pages from
// reserving 4 MiB for each.
constexpr uint32_t kMaxPagesGiven = 64;

int32_t* cellFor(int32_t number, uint32_t& pagesGiven) {
    if (cells.hasPage(number)) return cells.at(number);
    if (pagesGiven == kMaxPagesGiven) return nullptr;
    ++pagesGiven;
    return cells.at(number);
}

bool writesOneCharacter(const Entry& entry) {
    return entry.op == Op::Write && entry.aux == kCharData && entry.refA() == Ref::Literal;
}

}  // namespace

void Code::link() {
    if (linked) return;
    starts.push_back(static_cast<uint32_t>(entries.size()));
    entries.push_back(Entry{Op::Finish});
    lines.push_back(topLines.empty() ? 0 : topLines.back());
    lineIndex.build(topLines);
    topLines = {};
    for (uint32_t position : lineJumps) {
        Entry& entry = entries[position];
        auto line = static_cast<int32_t>(entry.c);
        entry.c = entry.op == Op::GosubLine ? startOfLine(line) : afterLine(line);
    }
    lineJumps = {};
    heldIndex = {};
    // Every top-level WRITE CHAR is one entry, so a run of them is a run of
    // entries outside bodies; it is counted from its end.
    uint32_t run = 0;
    for (size_t position = entries.size(); position-- > 0;) {
        Entry& entry = entries[position];
        run = (entry.flags & kInBody) == 0 && writesOneCharacter(entry)
                  ? std::min(run + 1, kLongestRun)
                  : 0;
        if (run > 1) {
            entry.op = Op::WriteChars;
            entry.c = run;
        }
        ShapeCells shape;
        if (!shapeCellsOf(entry.op, shape)) continue;
        if (shape.a) entry.cellA = cellFor(entry.a, pagesGiven);
        if (shape.b) entry.cellB = cellFor(entry.b, pagesGiven);
        if ((shape.a && entry.cellA == nullptr) || (shape.b && entry.cellB == nullptr)) {
            entry.op = shape.general;
        }
    }
    linked = true;
}

void Code::reserve(size_t instructions) {
    entries.reserve(instructions + 1);
    lines.reserve(instructions + 1);
    starts.reserve(instructions + 1);
    topLines.reserve(instructions);
}

void Code::clear() {
    entries = {};
    held.clear();
    held.shrink_to_fit();
    lines = {};
    starts = {};
    topLines = {};
    lineJumps = {};
    heldIndex = {};
    lineIndex.clear();
    pagesGiven = 0;
    linked = false;
}
