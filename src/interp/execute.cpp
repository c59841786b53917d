#include <cstdint>

#include "core/console.h"
#include "core/stack_guard.h"
#include "interp/cells.h"
#include "interp/execution.h"
#include "interp/fuzz_budget.h"
#include "interp/instruction.h"
#include "interp/line_index.h"
#include "interp/name_table.h"
#include "interp/operand.h"
#include "lang/instruction_type.h"
#include "state/interpreter.h"

// The instruction handlers stay out of line: the dispatch then jumps to each,
// and every handler saves only the registers that it uses.
#define NOINLINE __attribute__((noinline))

namespace {

using execution::fail;
using execution::kArithmeticTargetMessage;
using execution::kNestedTooDeeplyMessage;

constexpr char kNandTargetMessage[] = "ERROR, NAND INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kReadTargetMessage[] = "ERROR, READ INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kDivisionMessage[] = "HEY, DIVISION BY ZERO IS A VERY BAD IDEA";
constexpr char kModuloMessage[] = "HEY, MODULO ZERO IS A VERY BAD IDEA";

int32_t toSigned(uint32_t value) { return static_cast<int32_t>(value); }
uint32_t toUnsigned(int32_t value) { return static_cast<uint32_t>(value); }

void runBody(const Operand& body) { execution::runBody(Instruction::bodyOf(body)); }

// The index that runProgram builds answers at once; a run started by hand
// has none, and the program is searched.
Instruction* jumpTarget(const Operand& line) {
    if (lineIndex.isBuilt()) return lineIndex.find(line.evaluate());
    return interpreter.findInstructionByLine(line);
}

NOINLINE bool executeGoto(const Instruction& jump) {
    interpreter.current = jumpTarget(jump.second);
    return true;
}

NOINLINE bool executeGosub(const Instruction& jump) {
    return execution::callSubroutine(jumpTarget(jump.second), jump);
}

// Truncates toward zero. The one quotient that does not fit, the smallest
// value by -1, wraps to itself.
int32_t quotient(int32_t dividend, int32_t divisor) {
    if (divisor == -1) return toSigned(0u - toUnsigned(dividend));
    return dividend / divisor;
}

// Has the sign of the dividend; by -1 it is always 0.
int32_t remainder(int32_t dividend, int32_t divisor) {
    if (divisor == -1) return 0;
    return dividend % divisor;
}

// Only -1 counts as set: the answer is 0 or 1, never a bit pattern.
int32_t nand(int32_t left, int32_t right) { return left == -1 || right == -1 ? 0 : 1; }

// ADD, SUB, MUL, DIV, MOD and NAND: the second operand is the target and
// must be a cell; the first is evaluated only once the target is known.
// Each has a function of its own, reached by a jump from the dispatch, so
// that the commonest instructions do no more than their own work.
NOINLINE bool executeAdd(const Instruction& arithmetic) {
    int32_t* target = arithmetic.second.addressOf();
    if (target == nullptr) return fail(kArithmeticTargetMessage, arithmetic);
    *target = toSigned(toUnsigned(*target) + toUnsigned(arithmetic.first.evaluate()));
    return true;
}

NOINLINE bool executeSub(const Instruction& arithmetic) {
    int32_t* target = arithmetic.second.addressOf();
    if (target == nullptr) return fail(kArithmeticTargetMessage, arithmetic);
    *target = toSigned(toUnsigned(*target) - toUnsigned(arithmetic.first.evaluate()));
    return true;
}

NOINLINE bool executeMul(const Instruction& arithmetic) {
    int32_t* target = arithmetic.second.addressOf();
    if (target == nullptr) return fail(kArithmeticTargetMessage, arithmetic);
    *target = toSigned(toUnsigned(*target) * toUnsigned(arithmetic.first.evaluate()));
    return true;
}

NOINLINE bool executeDiv(const Instruction& arithmetic) {
    int32_t* target = arithmetic.second.addressOf();
    if (target == nullptr) return fail(kArithmeticTargetMessage, arithmetic);
    int32_t divisor = arithmetic.first.evaluate();
    if (divisor == 0) return fail(kDivisionMessage, arithmetic);
    *target = quotient(*target, divisor);
    return true;
}

NOINLINE bool executeMod(const Instruction& arithmetic) {
    int32_t* target = arithmetic.second.addressOf();
    if (target == nullptr) return fail(kArithmeticTargetMessage, arithmetic);
    int32_t divisor = arithmetic.first.evaluate();
    if (divisor == 0) return fail(kModuloMessage, arithmetic);
    *target = remainder(*target, divisor);
    return true;
}

NOINLINE bool executeNand(const Instruction& arithmetic) {
    int32_t* target = arithmetic.second.addressOf();
    if (target == nullptr) return fail(kNandTargetMessage, arithmetic);
    *target = nand(*target, arithmetic.first.evaluate());
    return true;
}

// A string written in the COPY itself; a name never counts, whatever it
// stands for.
bool isStringLiteral(const Operand& operand) {
    const char* text = operand.text.text();
    return text != nullptr && text[0] != '\0' && operand.kind != kName &&
           operand.kind != kNameIndirect;
}

// One character per cell, as a signed byte, going up through the cell
// numbers and wrapping from the largest to the smallest; no terminator.
bool storeString(const Instruction& copy, const char* text, int32_t firstCell) {
    uint32_t number = toUnsigned(firstCell);
    for (const char* character = text; *character != '\0'; ++character, ++number) {
        int32_t* cell = cells.at(toSigned(number));
        if (cell == nullptr) return fail(kArithmeticTargetMessage, copy);
        *cell = static_cast<int8_t>(static_cast<unsigned char>(*character));
    }
    return true;
}

NOINLINE bool executeCopy(const Instruction& copy) {
    if (!isStringLiteral(copy.first)) {
        int32_t* target = copy.second.addressOf();
        if (target == nullptr) return fail(kArithmeticTargetMessage, copy);
        *target = copy.first.evaluate();
        return true;
    }
    int32_t firstCell = 0;
    if (!copy.second.cellNumberOf(firstCell)) return fail(kArithmeticTargetMessage, copy);
    return storeString(copy, copy.first.text.text(), firstCell);
}

NOINLINE bool executeWrite(const Instruction& write) {
    int32_t value = write.first.evaluate();
    if (write.third.value == kCharData) {
        console::writeByte(static_cast<int>(toUnsigned(value) & 0xffu));
    } else {
        console::writeInteger(value);
        console::writeByte(' ');
    }
    return true;
}

// Input that holds no number leaves the cell alone and the bytes unread.
NOINLINE bool executeRead(const Instruction& read) {
    int32_t* target = read.first.addressOf();
    if (target == nullptr) return fail(kReadTargetMessage, read);
    if (read.third.value == kCharData) {
        *target = console::readByte();
        return true;
    }
    int32_t number = 0;
    if (console::readInteger(number)) *target = number;
    return true;
}

// The name takes the operand itself, not its value: every later use of the
// name follows it again.
NOINLINE bool executeDeclaration(const Instruction& declaration) {
    declaration.second.nameEntry()->copyFrom(declaration.first);
    return true;
}

// The second condition of the IF and WHILE forms is tested only when the
// first one holds.
bool holdsUnless(const Instruction& instruction) {
    return instruction.first.testCondition() && !instruction.third.testCondition();
}

bool holdsProvided(const Instruction& instruction) {
    return instruction.first.testCondition() && instruction.third.testCondition();
}

NOINLINE bool executeIf(const Instruction& conditional) {
    if (conditional.first.testCondition()) runBody(conditional.second);
    return true;
}

NOINLINE bool executeIfElse(const Instruction& conditional) {
    runBody(conditional.first.testCondition() ? conditional.second : conditional.third);
    return true;
}

NOINLINE bool executeIfUnless(const Instruction& conditional) {
    if (holdsUnless(conditional)) runBody(conditional.second);
    return true;
}

NOINLINE bool executeIfProvided(const Instruction& conditional) {
    if (holdsProvided(conditional)) runBody(conditional.second);
    return true;
}

NOINLINE bool executeWhile(const Instruction& loop) {
    while (!GLOMMERAX_BUDGET_SPENT() && loop.first.testCondition()) runBody(loop.second);
    return true;
}

NOINLINE bool executeWhileUnless(const Instruction& loop) {
    while (!GLOMMERAX_BUDGET_SPENT() && holdsUnless(loop)) runBody(loop.second);
    return true;
}

NOINLINE bool executeWhileProvided(const Instruction& loop) {
    while (!GLOMMERAX_BUDGET_SPENT() && holdsProvided(loop)) runBody(loop.second);
    return true;
}

// UNLESS-DO, UNTIL-DO, REPEAT-UNLESS and DO-UNLESS: tested before every pass.
NOINLINE bool executeWhileNot(const Instruction& loop) {
    while (!GLOMMERAX_BUDGET_SPENT() && !loop.first.testCondition()) runBody(loop.second);
    return true;
}

// REPEAT-UNTIL and DO-UNTIL: one pass before the first test.
NOINLINE bool executeRepeatUntil(const Instruction& loop) {
    do {
        runBody(loop.second);
    } while (!GLOMMERAX_BUDGET_SPENT() && !loop.first.testCondition());
    return true;
}

NOINLINE bool executeDoWhile(const Instruction& loop) {
    do {
        runBody(loop.second);
    } while (!GLOMMERAX_BUDGET_SPENT() && loop.first.testCondition());
    return true;
}

}  // namespace

bool execution::mayCall() {
    return interpreter.runDepth < execution::kMaxRunDepth && stack_guard::hasRoom();
}

// The subroutine is a nested run loop from its target; when it ends the
// run loop hands back the position of the GOSUB.
bool execution::callSubroutine(Instruction* target, const Instruction& caller) {
    if (target == nullptr) return true;
    if (!mayCall()) return fail(kNestedTooDeeplyMessage, caller);
    ++interpreter.runDepth;
    interpreter.runFrom(target);
    --interpreter.runDepth;
    return true;
}

// This one instruction alone, whatever step decoding chose for it: the
// first of a run of WRITE CHARs writes only its own byte here.
bool Instruction::execute() { return dispatch(*this); }

bool Instruction::dispatch(const Instruction& instruction) {
    switch (instruction.type) {
        case kGoto:
            return executeGoto(instruction);
        case kGosub:
            return executeGosub(instruction);
        case kStop:
        case kReturn:
            return false;
        case kAdd:
            return executeAdd(instruction);
        case kSub:
            return executeSub(instruction);
        case kMul:
            return executeMul(instruction);
        case kDiv:
            return executeDiv(instruction);
        case kMod:
            return executeMod(instruction);
        case kNand:
            return executeNand(instruction);
        case kIfThen:
            return executeIf(instruction);
        case kIfThenElse:
            return executeIfElse(instruction);
        case kIfThenUnless:
            return executeIfUnless(instruction);
        case kIfThenProvided:
            return executeIfProvided(instruction);
        case kCopy:
            return executeCopy(instruction);
        case kWrite:
            return executeWrite(instruction);
        case kRead:
            return executeRead(instruction);
        case kDeclaration:
            return executeDeclaration(instruction);
        case kWhileDo:
            return executeWhile(instruction);
        case kWhileDoUnless:
            return executeWhileUnless(instruction);
        case kWhileDoProvided:
            return executeWhileProvided(instruction);
        case kUnlessDo:
        case kUntilDo:
        case kRepeatUnless:
        case kDoUnless:
            return executeWhileNot(instruction);
        case kRepeatUntil:
        case kDoUntil:
            return executeRepeatUntil(instruction);
        case kDoWhile:
            return executeDoWhile(instruction);
        default:
            return false;
    }
}
