#include <cstdint>

#include "core/console.h"
#include "interp/cells.h"
#include "interp/execution.h"
#include "interp/fuzz_budget.h"
#include "interp/instruction.h"
#include "interp/line_index.h"
#include "interp/operand.h"
#include "interp/step_shapes.h"
#include "lang/instruction_type.h"
#include "lang/messages.h"
#include "state/interpreter.h"

// Steps for the instruction shapes that loops are made of, each chosen once
// by decode() for the instruction's type and the kinds of its operands, so
// that the run loop calls the work itself instead of testing the type and
// then each operand's kind on every pass. Only what never changes is fixed
// in advance: literals, cell numbers and literal jump targets. Names are
// still looked up at every use. Anything else runs by the general dispatch.

namespace {

using namespace shapes;
using execution::fail;

template <Source source>
bool writeChar(const Instruction& instruction) {
    int32_t value = fetch<source>(instruction.first);
    console::writeByte(static_cast<int>(static_cast<uint32_t>(value) & 0xffu));
    return true;
}

bool isLiteralChar(const ListNode* node) {
    auto* instruction = static_cast<const Instruction*>(node);
    return node != nullptr && instruction->type == kWrite &&
           instruction->third.value == kCharData && instruction->first.kind == kLiteral;
}

// Text is printed by one WRITE CHAR of a literal after another. The first of
// such a run writes the bytes of all of them and leaves the run loop at the
// last, as if each had run in turn: none of them can jump or fail. A jump
// into the middle of a run lands after an instruction whose own step writes
// the rest. Fuzz builds spend their budget per instruction, so they run
// each one alone.
#ifdef GLOMMERAX_FUZZ_BUDGET
constexpr int kLongestRun = 1;
#else
constexpr int kLongestRun = 64;
#endif

bool writeLiteralRun(const Instruction& instruction) {
    const Instruction* at = &instruction;
    for (;;) {
        console::writeByte(static_cast<int>(static_cast<uint32_t>(at->first.value) & 0xffu));
        if (at == instruction.jumpTo) break;
        at = static_cast<const Instruction*>(at->next);
    }
    interpreter.current = instruction.jumpTo;
    return true;
}

bool jumpToResolved(const Instruction& instruction) {
    interpreter.current = instruction.jumpTo;
    return true;
}

bool callResolved(const Instruction& instruction) {
    return execution::callSubroutine(instruction.jumpTo, instruction);
}

// IF a relation b THEN GOTO a literal line: the body's jump is done here,
// with the same check for room that any body makes first.
template <int32_t relation, Source left, Source right>
bool ifThenJump(const Instruction& instruction) {
    if (!compares<relation, left, right>(instruction)) return true;
    if (!stack_guard::hasRoom()) {
        fail(messages::kSubroutinesTooDeep, *instruction.body());
        return true;
    }
    interpreter.current = instruction.jumpTo;
    return true;
}

template <int32_t relation, Source left, Source right>
bool ifThen(const Instruction& instruction) {
    if (compares<relation, left, right>(instruction)) {
        execution::runBody(Instruction::bodyOf(instruction.second));
    }
    return true;
}

template <int32_t relation, Source left, Source right>
bool whileDo(const Instruction& instruction) {
    const Instruction* body = Instruction::bodyOf(instruction.second);
    while (!GLOMMERAX_BUDGET_SPENT() && compares<relation, left, right>(instruction)) {
        execution::runBody(body);
    }
    return true;
}

// WHILE a cell or a name compares with a number DO ADD, SUB or MUL a
// number TO a cell or a name: the commonest counting loop, run as one loop
// of its own. Nothing in it can change a binding, so the body's cell is
// found once where it stays the same; what is tested is read at every
// pass, since it may be that cell. The stack has as much room at every pass
// as at the first. Where it has none, or the target is no steady cell, the
// general loop does what it does at every pass.
template <int32_t relation, class Operation, Source tested>
bool whileCounting(const Instruction& instruction) {
    const Instruction* body = Instruction::bodyOf(instruction.second);
    int32_t* cell = stack_guard::hasRoom() ? body->second.steadyCell() : nullptr;
    if (cell == nullptr) return whileDo<relation, tested, kFromLiteral>(instruction);
    // The numbers are taken out of the operands first: a store through the
    // cell could otherwise be taken to change them, and they would be read
    // again at every pass.
    // A name for a cell is as steady as the target: its cell is found once.
    const Operand& left = instruction.left();
    const int32_t testedCell = left.value;
    const int32_t* testedName = tested == kFromName ? left.steadyCell() : nullptr;
    const int32_t limit = instruction.right().value;
    const auto amount = static_cast<uint32_t>(body->first.value);
    auto value = [&] {
        if constexpr (tested == kFromCell) return cells.read(testedCell);
        return testedName != nullptr ? *testedName : fetch<tested>(left);
    };
    while (!GLOMMERAX_BUDGET_SPENT() && holds<relation>(value(), limit)) {
        *cell = static_cast<int32_t>(Operation::apply(static_cast<uint32_t>(*cell), amount));
    }
    return true;
}

// The step of a shape for one relation and the kinds of its two sides: a
// cell, a name or anything on the left, a literal or anything on the right.
template <template <int32_t, Source, Source> class Shape, Source left, Source right>
Instruction::Step forRelation(int32_t relation) {
    switch (relation) {
        case kGreater:
            return Shape<kGreater, left, right>::step;
        case kLess:
            return Shape<kLess, left, right>::step;
        case kEqual:
            return Shape<kEqual, left, right>::step;
        case kNotEqual:
            return Shape<kNotEqual, left, right>::step;
        case kLessOrEqual:
            return Shape<kLessOrEqual, left, right>::step;
        case kGreaterOrEqual:
            return Shape<kGreaterOrEqual, left, right>::step;
        default:
            return nullptr;
    }
}

// The counting loop as a shape: its right side is always a number.
template <class Operation>
struct Counting {
    template <int32_t relation, Source tested, Source>
    struct Shape {
        static constexpr Instruction::Step step = &whileCounting<relation, Operation, tested>;
    };
};

template <class Operation>
Instruction::Step countingTested(const Instruction& loop) {
    int32_t relation = loop.first.value;
    if (loop.left().kind == kCell) {
        return forRelation<Counting<Operation>::template Shape, kFromCell, kFromLiteral>(relation);
    }
    return forRelation<Counting<Operation>::template Shape, kFromName, kFromLiteral>(relation);
}

bool isCellOrName(const Operand& operand) { return operand.kind == kCell || operand.kind == kName; }

// The counting loop's step, or none when the loop is not one.
Instruction::Step countingStep(const Instruction& loop, const Instruction* body) {
    if (!isCellOrName(loop.left()) || loop.right().kind != kLiteral || body == nullptr ||
        !isCellOrName(body->second) || body->first.kind != kLiteral) {
        return nullptr;
    }
    switch (body->type) {
        case kAdd:
            return countingTested<Add>(loop);
        case kSub:
            return countingTested<Sub>(loop);
        case kMul:
            return countingTested<Mul>(loop);
        default:
            return nullptr;
    }
}

template <template <int32_t, Source, Source> class Shape, Source left>
Instruction::Step forRight(int32_t relation, const Operand& right) {
    if (right.kind == kLiteral) return forRelation<Shape, left, kFromLiteral>(relation);
    return forRelation<Shape, left, kFromAny>(relation);
}

template <template <int32_t, Source, Source> class Shape>
Instruction::Step forSides(int32_t relation, const Operand& left, const Operand& right) {
    switch (sourceOf(left)) {
        case kFromCell:
            return forRight<Shape, kFromCell>(relation, right);
        case kFromName:
            return forRight<Shape, kFromName>(relation, right);
        default:
            return forRight<Shape, kFromAny>(relation, right);
    }
}

template <int32_t relation, Source left, Source right>
struct IfThenJump {
    static constexpr Instruction::Step step = &ifThenJump<relation, left, right>;
};
template <int32_t relation, Source left, Source right>
struct IfThen {
    static constexpr Instruction::Step step = &ifThen<relation, left, right>;
};
template <int32_t relation, Source left, Source right>
struct WhileDo {
    static constexpr Instruction::Step step = &whileDo<relation, left, right>;
};

template <class Operation, Target target>
Instruction::Step arithmeticFrom(const Operand& source) {
    switch (sourceOf(source)) {
        case kFromLiteral:
            return &arithmetic<Operation, target, kFromLiteral>;
        case kFromCell:
            return &arithmetic<Operation, target, kFromCell>;
        case kFromName:
            return &arithmetic<Operation, target, kFromName>;
        default:
            return &arithmetic<Operation, target, kFromAny>;
    }
}

template <class Operation>
Instruction::Step arithmeticStep(const Instruction& instruction) {
    switch (targetOf(instruction.second)) {
        case kToCell:
            return arithmeticFrom<Operation, kToCell>(instruction.first);
        case kToCellIndirect:
            return arithmeticFrom<Operation, kToCellIndirect>(instruction.first);
        case kToName:
            return arithmeticFrom<Operation, kToName>(instruction.first);
        default:
            return arithmeticFrom<Operation, kToAny>(instruction.first);
    }
}

template <Target target>
Instruction::Step copyFrom(const Operand& source) {
    switch (sourceOf(source)) {
        case kFromLiteral:
            return &copyValue<target, kFromLiteral>;
        case kFromCell:
            return &copyValue<target, kFromCell>;
        default:
            return &copyValue<target, kFromAny>;
    }
}

// A string written in the COPY stores characters and keeps the general
// handler; so does a name, whatever it stands for.
Instruction::Step copyStep(const Instruction& instruction) {
    if (copiesText(instruction.first)) return nullptr;
    switch (targetOf(instruction.second)) {
        case kToCell:
            return copyFrom<kToCell>(instruction.first);
        case kToCellIndirect:
            return copyFrom<kToCellIndirect>(instruction.first);
        case kToName:
            return copyFrom<kToName>(instruction.first);
        default:
            return copyFrom<kToAny>(instruction.first);
    }
}

// The last of the run of literal WRITE CHARs that starts here, or none if
// the next instruction is not one.
Instruction* lastOfRun(const Instruction& instruction) {
    Instruction* last = nullptr;
    ListNode* node = instruction.next;
    for (int length = 1; length < kLongestRun && isLiteralChar(node); ++length) {
        last = static_cast<Instruction*>(node);
        node = node->next;
    }
    return last;
}

Instruction::Step writeCharStep(Instruction& instruction) {
    const Operand& source = instruction.first;
    if (source.kind == kLiteral) {
        instruction.jumpTo = lastOfRun(instruction);
        if (instruction.jumpTo != nullptr) return &writeLiteralRun;
    }
    switch (sourceOf(source)) {
        case kFromLiteral:
            return &writeChar<kFromLiteral>;
        case kFromCell:
            return &writeChar<kFromCell>;
        case kFromName:
            return &writeChar<kFromName>;
        default:
            return &writeChar<kFromAny>;
    }
}

bool isResolvedJump(const Instruction* instruction) {
    return instruction != nullptr && instruction->step == &jumpToResolved;
}

// A condition of two parts has steps for the kinds of its sides; a single
// one keeps the general handler.
Instruction::Step conditionalStep(Instruction& instruction) {
    const Operand& condition = instruction.first;
    if (condition.count != 2) return nullptr;
    const Operand& left = instruction.left();
    const Operand& right = instruction.right();
    const Instruction* body = Instruction::bodyOf(instruction.second);
    switch (instruction.type) {
        case kIfThen:
            if (isResolvedJump(body)) {
                instruction.jumpTo = body->jumpTo;
                return forSides<IfThenJump>(condition.value, left, right);
            }
            return forSides<IfThen>(condition.value, left, right);
        case kWhileDo:
            if (Instruction::Step counting = countingStep(instruction, body)) return counting;
            return forSides<WhileDo>(condition.value, left, right);
        default:
            return nullptr;
    }
}

// The target that the general handler would find, found now: the line
// index does not change while the program runs.
Instruction::Step jumpStep(Instruction& instruction, Instruction::Step resolved) {
    if (instruction.second.kind != kLiteral || !lineIndex.isBuilt()) return nullptr;
    instruction.jumpTo = lineIndex.find(instruction.second.value);
    return resolved;
}

Instruction::Step stepFor(Instruction& instruction) {
    switch (instruction.type) {
        case kGoto:
            return jumpStep(instruction, &jumpToResolved);
        case kGosub:
            return jumpStep(instruction, &callResolved);
        case kAdd:
            return arithmeticStep<Add>(instruction);
        case kSub:
            return arithmeticStep<Sub>(instruction);
        case kMul:
            return arithmeticStep<Mul>(instruction);
        case kCopy:
            return copyStep(instruction);
        case kWrite:
            return instruction.third.value == kCharData ? writeCharStep(instruction) : nullptr;
        case kIfThen:
        case kWhileDo:
            return conditionalStep(instruction);
        default:
            return nullptr;
    }
}

}  // namespace

// A conditional or loop of no shape of its own runs by its family's handler.
void Instruction::decode() {
    for (Instruction* body : bodies()) {
        if (body != nullptr) body->decode();
    }
    Step chosen = stepFor(*this);
    if (chosen == nullptr) chosen = execution::controlHandler(type);
    step = chosen != nullptr ? chosen : &Instruction::dispatch;
}
