#include "interp/run_table.h"

#include "core/console.h"
#include "core/stack_guard.h"
#include "interp/execution.h"
#include "interp/fuzz_budget.h"
#include "interp/instruction.h"
#include "interp/step_shapes.h"
#include "lang/instruction_type.h"
#include "lang/messages.h"
#include "state/interpreter.h"

using namespace shapes;

namespace {

// An entry's code names its shape and the kinds of its operands. The
// variants of a shape are numbered by two choices of kind, 0 or 1 each:
//   arithmetic and COPY: target CELL n or CELL n INDIRECT, source a number
//   or CELL n;
//   IF ... THEN GOTO: left CELL n or CELL n INDIRECT, right a number or
//   CELL n.
enum Code : uint32_t {
    kGeneral = 0,
    kJumpCode = 1,
    kArithmetic = 2,                  // + operation * 4 + variant: ADD, SUB, MUL
    kCopyCode = kArithmetic + 3 * 4,  // + variant
    kIfGoto = kCopyCode + 4,          // + (relation - 1) * 4 + variant
    kIfGosub = kIfGoto + 6 * 4,       // + (relation - 1) * 4 + variant
    kCallCode = kIfGosub + 6 * 4,     // GOSUB a line
    kFinished = kCallCode + 1,        // the entry after the last one
};

constexpr uint32_t variant(int first, int second) {
    return static_cast<uint32_t>(first * 2 + second);
}

// What the two choices of kind read and designate, given an entry's number
// and the cell it names.
template <int choice>
int32_t* targetCell(int32_t* named) {
    if constexpr (choice == 0) return named;
    return cells.at(*named);
}

template <int choice>
int32_t sourceValue(int32_t number, const int32_t* named) {
    if constexpr (choice == 0) return number;
    return *named;
}

template <int choice>
int32_t leftValue(const int32_t* named) {
    if constexpr (choice == 0) return *named;
    return cells.read(*named);
}

constexpr uint32_t kMaxPagesGiven = 64;

template <int operation>
struct OperationOf {
    using Type = Add;
};
template <>
struct OperationOf<1> {
    using Type = Sub;
};
template <>
struct OperationOf<2> {
    using Type = Mul;
};

// The choice of kind an operand makes, or -1 when the table has no variant
// for it.
int targetChoice(const Operand& operand) {
    if (operand.kind == kCell) return 0;
    return operand.kind == kCellIndirect ? 1 : -1;
}

int sourceChoice(const Operand& operand) {
    if (operand.kind == kLiteral) return 0;
    return operand.kind == kCell ? 1 : -1;
}

uint32_t arithmeticCode(uint32_t operation, const Instruction& instruction) {
    int target = targetChoice(instruction.second);
    int source = sourceChoice(instruction.first);
    if (target < 0 || source < 0) return kGeneral;
    return kArithmetic + operation * 4 + variant(target, source);
}

uint32_t copyCode(const Instruction& instruction) {
    int target = targetChoice(instruction.second);
    int source = sourceChoice(instruction.first);
    if (target < 0 || source < 0 || copiesText(instruction.first)) return kGeneral;
    return kCopyCode + variant(target, source);
}

// IF a relation b THEN GOTO or GOSUB a number: `base` is the code of the
// first variant of the shape whose body has type `bodyType`.
uint32_t conditionalCode(const Instruction& instruction, int32_t bodyType, uint32_t base) {
    const Instruction* body = Instruction::bodyOf(instruction.second);
    if (instruction.first.count != 2 || body == nullptr || body->type != bodyType ||
        body->second.kind != kLiteral) {
        return kGeneral;
    }
    int left = targetChoice(instruction.left());
    int right = sourceChoice(instruction.right());
    int32_t relation = instruction.first.value;
    if (left < 0 || right < 0 || relation < kGreater || relation > kGreaterOrEqual) return kGeneral;
    return base + static_cast<uint32_t>(relation - 1) * 4 + variant(left, right);
}

uint32_t ifThenCode(const Instruction& instruction) {
    uint32_t code = conditionalCode(instruction, kGoto, kIfGoto);
    return code != kGeneral ? code : conditionalCode(instruction, kGosub, kIfGosub);
}

// Where a jump or call goes: for IF ... THEN GOSUB, the target of its body.
const Instruction* targetOf(uint32_t code, const Instruction& instruction) {
    if (code >= kIfGosub && code < kCallCode) {
        return Instruction::bodyOf(instruction.second)->jumpTo;
    }
    return instruction.jumpTo;
}

}  // namespace

uint32_t RunTable::codeFor(const Instruction& instruction) {
    switch (instruction.type) {
        case kGoto:
            return instruction.second.kind == kLiteral ? kJumpCode : kGeneral;
        case kGosub:
            return instruction.second.kind == kLiteral ? kCallCode : kGeneral;
        case kAdd:
            return arithmeticCode(0, instruction);
        case kSub:
            return arithmeticCode(1, instruction);
        case kMul:
            return arithmeticCode(2, instruction);
        case kCopy:
            return copyCode(instruction);
        case kIfThen:
            return ifThenCode(instruction);
        default:
            return kGeneral;
    }
}

int32_t* RunTable::cellFor(int32_t number) {
    if (cells.hasPage(number)) return cells.at(number);
    if (pagesGiven == kMaxPagesGiven) return nullptr;
    ++pagesGiven;
    return cells.at(number);
}

// A shape whose cells cannot be had in advance runs by its step instead.
RunTable::Entry RunTable::entryFor(Instruction& instruction) {
    Entry entry{codeFor(instruction), kRestart, 0, 0, nullptr, nullptr, &instruction};
    if (entry.code < kArithmetic || entry.code >= kCallCode) return entry;
    bool isCondition = entry.code >= kIfGoto;
    entry.first = isCondition ? instruction.left().value : instruction.second.value;
    entry.second = isCondition ? instruction.right().value : instruction.first.value;
    bool secondIsCell = (entry.code - kArithmetic) % 4 % 2 == 1;
    entry.firstCell = cellFor(entry.first);
    if (secondIsCell) entry.secondCell = cellFor(entry.second);
    if (entry.firstCell == nullptr || (secondIsCell && entry.secondCell == nullptr)) {
        entry.code = kGeneral;
    }
    return entry;
}

// Positions first, so that every jump can be given the position after its
// target.
void RunTable::build(const NodeList& program) {
    entries.clear();
    // Room for the whole table at once: growing it by doubling held the old
    // table and the new one together, half again its size at the peak.
    entries.reserve(static_cast<size_t>(program.count) + 1);
    pagesGiven = 0;
    uint32_t position = 0;
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        auto* instruction = static_cast<Instruction*>(node);
        instruction->position = position++;
        entries.push_back(entryFor(*instruction));
    }
    entries.push_back({kFinished, kRestart, 0, 0, nullptr, nullptr, nullptr});
    for (Entry& entry : entries) {
        if (entry.instruction == nullptr) continue;
        const Instruction* target = targetOf(entry.code, *entry.instruction);
        if (target != nullptr) entry.after = target->position + 1;
    }
}

void RunTable::clear() {
    entries.clear();
    entries.shrink_to_fit();
    calls.clear();
    calls.shrink_to_fit();
}

bool RunTable::holds(const Instruction* start) const {
    return start != nullptr && start->position < entries.size() &&
           entries[start->position].instruction == start;
}

// As the list loop does, the loop keeps the outer position for a nested
// loop and hands it back when it ends.
void RunTable::runFrom(Instruction* start) {
    Instruction* resumeAt = interpreter.current;
    run(start->position);
    interpreter.current = resumeAt;
}

#define GLOMMERAX_VARIANTS(CASE, shape) \
    CASE(shape, 0, 0)                   \
    CASE(shape, 0, 1)                   \
    CASE(shape, 1, 0)                   \
    CASE(shape, 1, 1)

// Every shape ends in a dispatch of its own, so that the processor learns
// which shape follows which one wherever it stands in a loop.
#define GLOMMERAX_DISPATCH()                      \
    do {                                          \
        if (GLOMMERAX_BUDGET_SPENT()) goto spent; \
        goto* kShapes[entry->code];               \
    } while (false)

#define GLOMMERAX_ARITHMETIC_LABEL(operation, target, source) \
    &&arithmetic_##operation##_##target##_##source,
#define GLOMMERAX_COPY_LABEL(unused, target, source) &&copy_##target##_##source,
#define GLOMMERAX_IF_GOTO_LABEL(relation, left, right) &&ifGoto_##relation##_##left##_##right,
#define GLOMMERAX_IF_GOSUB_LABEL(relation, left, right) &&ifGosub_##relation##_##left##_##right,

// The target is found before the source is read, as in the general handler.
#define GLOMMERAX_ARITHMETIC_SHAPE(operation, target, source)                               \
    arithmetic_##operation##_##target##_##source : {                                        \
        int32_t* cell = targetCell<target>(entry->firstCell);                               \
        if (cell == nullptr) {                                                              \
            execution::fail(messages::kArithmeticTarget, *entry->instruction);              \
            goto ended;                                                                     \
        }                                                                                   \
        *cell = static_cast<int32_t>(OperationOf<operation>::Type::apply(                   \
            static_cast<uint32_t>(*cell),                                                   \
            static_cast<uint32_t>(sourceValue<source>(entry->second, entry->secondCell)))); \
        ++entry;                                                                            \
        GLOMMERAX_DISPATCH();                                                               \
    }

#define GLOMMERAX_COPY_SHAPE(unused, target, source)                           \
    copy_##target##_##source : {                                               \
        int32_t* cell = targetCell<target>(entry->firstCell);                  \
        if (cell == nullptr) {                                                 \
            execution::fail(messages::kArithmeticTarget, *entry->instruction); \
            goto ended;                                                        \
        }                                                                      \
        *cell = sourceValue<source>(entry->second, entry->secondCell);         \
        ++entry;                                                               \
        GLOMMERAX_DISPATCH();                                                  \
    }

#define GLOMMERAX_HOLDS(relation, left, right)                 \
    shapes::holds<relation>(leftValue<left>(entry->firstCell), \
                            sourceValue<right>(entry->second, entry->secondCell))

#define GLOMMERAX_IF_GOTO_SHAPE(relation, left, right)                                    \
    ifGoto_##relation##_##left##_##right : if (!GLOMMERAX_HOLDS(relation, left, right)) { \
        ++entry;                                                                          \
    }                                                                                     \
    else if (!stack_guard::hasRoom()) {                                                   \
        execution::fail(messages::kSubroutinesTooDeep,                                    \
                        *Instruction::bodyOf(entry->instruction->second));                \
        ++entry;                                                                          \
    }                                                                                     \
    else {                                                                                \
        entry = table + (entry->after == kRestart ? start : entry->after);                \
    }                                                                                     \
    GLOMMERAX_DISPATCH();

// The body's GOSUB answers nothing that counts: a call refused for its
// depth prints its message and the loop goes on.
#define GLOMMERAX_IF_GOSUB_SHAPE(relation, left, right)                                   \
    ifGosub_##relation##_##left##_##right : if (GLOMMERAX_HOLDS(relation, left, right)) { \
        if (!stack_guard::hasRoom()) {                                                    \
            execution::fail(messages::kSubroutinesTooDeep,                                \
                            *Instruction::bodyOf(entry->instruction->second));            \
        } else if (entry->after != kRestart) {                                            \
            if (!execution::mayCall()) {                                                  \
                execution::fail(messages::kSubroutinesTooDeep,                            \
                                *Instruction::bodyOf(entry->instruction->second));        \
            } else {                                                                      \
                call(entry, start, entry->after - 1);                                     \
                GLOMMERAX_DISPATCH();                                                     \
            }                                                                             \
        }                                                                                 \
    }                                                                                     \
    ++entry;                                                                              \
    GLOMMERAX_DISPATCH();

// A subroutine's loop goes on in this one: where the caller goes on and
// where its own loop started are kept on `calls`, and the subroutine runs
// from its target itself, with its target as its own start.
void RunTable::call(const Entry*& entry, uint32_t& start, uint32_t target) {
    calls.push_back({static_cast<uint32_t>(entry - entries.data()) + 1, start});
    ++interpreter.runDepth;
    entry = entries.data() + target;
    start = target;
}

// Every step goes on at the next position, a jump after its target, and a
// jump to a line nobody has at the loop's own start. An instruction run by
// its step is told where it stands by `current`, and leaves there where
// the loop goes on, as in the list loop. The entry after the last one, like
// STOP, RETURN and failures, ends the innermost loop: a subroutine's, which
// goes back to its caller, or this one.
void RunTable::run(uint32_t start) {
    // clang-format off
    static void* const kShapes[] = {
        &&general,
        &&jump,
        GLOMMERAX_VARIANTS(GLOMMERAX_ARITHMETIC_LABEL, 0)
        GLOMMERAX_VARIANTS(GLOMMERAX_ARITHMETIC_LABEL, 1)
        GLOMMERAX_VARIANTS(GLOMMERAX_ARITHMETIC_LABEL, 2)
        GLOMMERAX_VARIANTS(GLOMMERAX_COPY_LABEL, 0)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_LABEL, kGreater)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_LABEL, kLess)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_LABEL, kEqual)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_LABEL, kNotEqual)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_LABEL, kLessOrEqual)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_LABEL, kGreaterOrEqual)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_LABEL, kGreater)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_LABEL, kLess)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_LABEL, kEqual)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_LABEL, kNotEqual)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_LABEL, kLessOrEqual)
        GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_LABEL, kGreaterOrEqual)
        &&callLine,
        &&ended,
    };
    // clang-format on
    static_assert(sizeof(kShapes) / sizeof(kShapes[0]) == kFinished + 1);
    const Entry* table = entries.data();
    const Entry* entry = table + start;
    const size_t outerCalls = calls.size();
    GLOMMERAX_DISPATCH();

    GLOMMERAX_VARIANTS(GLOMMERAX_ARITHMETIC_SHAPE, 0)
    GLOMMERAX_VARIANTS(GLOMMERAX_ARITHMETIC_SHAPE, 1)
    GLOMMERAX_VARIANTS(GLOMMERAX_ARITHMETIC_SHAPE, 2)
    GLOMMERAX_VARIANTS(GLOMMERAX_COPY_SHAPE, 0)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_SHAPE, kGreater)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_SHAPE, kLess)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_SHAPE, kEqual)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_SHAPE, kNotEqual)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_SHAPE, kLessOrEqual)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOTO_SHAPE, kGreaterOrEqual)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_SHAPE, kGreater)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_SHAPE, kLess)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_SHAPE, kEqual)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_SHAPE, kNotEqual)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_SHAPE, kLessOrEqual)
    GLOMMERAX_VARIANTS(GLOMMERAX_IF_GOSUB_SHAPE, kGreaterOrEqual)

jump:
    entry = table + (entry->after == kRestart ? start : entry->after);
    GLOMMERAX_DISPATCH();

// A GOSUB to a line nobody has does nothing; one refused for its depth
// fails, which ends the innermost loop.
callLine:
    if (entry->after == kRestart) {
        ++entry;
        GLOMMERAX_DISPATCH();
    }
    if (!execution::mayCall()) {
        execution::fail(messages::kSubroutinesTooDeep, *entry->instruction);
        goto ended;
    }
    call(entry, start, entry->after - 1);
    GLOMMERAX_DISPATCH();

general:
    interpreter.current = entry->instruction;
    if (!entry->instruction->step(*entry->instruction)) goto ended;
    entry = table + (interpreter.current == nullptr ? start : interpreter.current->position + 1);
    GLOMMERAX_DISPATCH();

ended:
    if (calls.size() == outerCalls) return;
    entry = table + calls.back().resumeAt;
    start = calls.back().start;
    calls.pop_back();
    --interpreter.runDepth;
    GLOMMERAX_DISPATCH();

// Once the budget is spent every loop ends, the subroutines' with it.
spent:
    interpreter.runDepth -= static_cast<int32_t>(calls.size() - outerCalls);
    calls.resize(outerCalls);
}
