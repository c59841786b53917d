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
#include "lang/messages.h"
#include "state/interpreter.h"

// The instruction handlers stay out of line: the dispatch then jumps to each,
// and every handler saves only the registers that it uses.
#define NOINLINE __attribute__((noinline))

namespace {

using execution::fail;

int32_t toSigned(uint32_t value) { return static_cast<int32_t>(value); }
uint32_t toUnsigned(int32_t value) { return static_cast<uint32_t>(value); }

// The index that runProgram builds answers at once; a run started by hand
// has none, and the program is searched.
Instruction* jumpTarget(const Operand& line) {
    if (lineIndex.isBuilt()) return lineIndex.find(line.evaluate());
    return interpreter.findInstructionByLine(line);
}

NOINLINE bool executeGoto(const Instruction& jump) {
    interpreter.current = jumpTarget(jump.target());
    return true;
}

NOINLINE bool executeGosub(const Instruction& jump) {
    return execution::callSubroutine(jumpTarget(jump.target()), jump);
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

// ADD, SUB, MUL, DIV, MOD and NAND: the target must be a cell; the source
// is evaluated only once the target is known.
// Each has a function of its own, reached by a jump from the dispatch, so
// that the commonest instructions do no more than their own work.
NOINLINE bool executeAdd(const Instruction& arithmetic) {
    int32_t* target = arithmetic.target().addressOf();
    if (target == nullptr) return fail(messages::kArithmeticTarget, arithmetic);
    *target = toSigned(toUnsigned(*target) + toUnsigned(arithmetic.source().evaluate()));
    return true;
}

NOINLINE bool executeSub(const Instruction& arithmetic) {
    int32_t* target = arithmetic.target().addressOf();
    if (target == nullptr) return fail(messages::kArithmeticTarget, arithmetic);
    *target = toSigned(toUnsigned(*target) - toUnsigned(arithmetic.source().evaluate()));
    return true;
}

NOINLINE bool executeMul(const Instruction& arithmetic) {
    int32_t* target = arithmetic.target().addressOf();
    if (target == nullptr) return fail(messages::kArithmeticTarget, arithmetic);
    *target = toSigned(toUnsigned(*target) * toUnsigned(arithmetic.source().evaluate()));
    return true;
}

NOINLINE bool executeDiv(const Instruction& arithmetic) {
    int32_t* target = arithmetic.target().addressOf();
    if (target == nullptr) return fail(messages::kArithmeticTarget, arithmetic);
    int32_t divisor = arithmetic.source().evaluate();
    if (divisor == 0) return fail(messages::kDivisionByZero, arithmetic);
    *target = quotient(*target, divisor);
    return true;
}

NOINLINE bool executeMod(const Instruction& arithmetic) {
    int32_t* target = arithmetic.target().addressOf();
    if (target == nullptr) return fail(messages::kArithmeticTarget, arithmetic);
    int32_t divisor = arithmetic.source().evaluate();
    if (divisor == 0) return fail(messages::kModuloZero, arithmetic);
    *target = remainder(*target, divisor);
    return true;
}

NOINLINE bool executeNand(const Instruction& arithmetic) {
    int32_t* target = arithmetic.target().addressOf();
    if (target == nullptr) return fail(messages::kNandTarget, arithmetic);
    *target = nand(*target, arithmetic.source().evaluate());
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
        if (cell == nullptr) return fail(messages::kArithmeticTarget, copy);
        *cell = static_cast<int8_t>(static_cast<unsigned char>(*character));
    }
    return true;
}

NOINLINE bool executeCopy(const Instruction& copy) {
    if (!isStringLiteral(copy.source())) {
        int32_t* target = copy.target().addressOf();
        if (target == nullptr) return fail(messages::kArithmeticTarget, copy);
        *target = copy.source().evaluate();
        return true;
    }
    int32_t firstCell = 0;
    if (!copy.target().cellNumberOf(firstCell)) return fail(messages::kArithmeticTarget, copy);
    return storeString(copy, copy.source().text.text(), firstCell);
}

NOINLINE bool executeWrite(const Instruction& write) {
    int32_t value = write.transferred().evaluate();
    if (write.dataKind() == kCharData) {
        console::writeByte(static_cast<int>(toUnsigned(value) & 0xffu));
    } else {
        console::writeInteger(value);
        console::writeByte(' ');
    }
    return true;
}

// Input that holds no number leaves the cell alone and the bytes unread.
NOINLINE bool executeRead(const Instruction& read) {
    int32_t* target = read.transferred().addressOf();
    if (target == nullptr) return fail(messages::kReadTarget, read);
    if (read.dataKind() == kCharData) {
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
    declaration.declaredName().nameEntry()->copyFrom(declaration.source());
    return true;
}

// The conditionals and loops: one handler for every family, made for each
// row's senses, so that every form runs as if it had a handler of its own.
// Each condition lets the body run when it holds or when it fails, as the
// row says; the second is tested only once the first lets it.
template <Family family, Sense condition, Sense second>
NOINLINE bool executeControl(const Instruction& control) {
    auto lets = [&control] {
        if (control.condition().testCondition() != (condition == Sense::Holds)) return false;
        if constexpr (second == Sense::None) return true;
        return control.secondCondition().testCondition() == (second == Sense::Holds);
    };
    const Instruction* body = control.body();
    if constexpr (family == Family::Guard) {
        if (lets()) execution::runBody(body);
    } else if constexpr (family == Family::Choice) {
        execution::runBody(lets() ? body : Instruction::bodyOf(control.elseSlot()));
    } else if constexpr (family == Family::TestFirst) {
        while (!GLOMMERAX_BUDGET_SPENT() && lets()) execution::runBody(body);
    } else {
        static_assert(family == Family::BodyFirst);
        do {
            execution::runBody(body);
        } while (!GLOMMERAX_BUDGET_SPENT() && lets());
    }
    return true;
}

template <Family family, Sense condition, Sense second>
constexpr Instruction::Step controlHandlerOf() {
    if constexpr (isControl(family)) {
        return &executeControl<family, condition, second>;
    } else {
        return nullptr;
    }
}

// The handler of each type, or none where it is no conditional or loop.
constexpr Instruction::Step kControlHandlers[] = {
#define FORM(Type, code, name, family, keyword, joiner, closing, condition, second, group) \
    controlHandlerOf<Family::family, Sense::condition, Sense::second>(),
#include "lang/forms.def"
#undef FORM
};

}  // namespace

Instruction::Step execution::controlHandler(int32_t type) {
    return kControlHandlers[static_cast<uint32_t>(formOf(type).type)];
}

bool execution::mayCall() {
    return interpreter.runDepth < execution::kMaxRunDepth && stack_guard::hasRoom();
}

// The subroutine is a nested run loop from its target; when it ends the
// run loop hands back the position of the GOSUB.
bool execution::callSubroutine(Instruction* target, const Instruction& caller) {
    if (target == nullptr) return true;
    if (!mayCall()) return fail(messages::kSubroutinesTooDeep, caller);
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
        case kCopy:
            return executeCopy(instruction);
        case kWrite:
            return executeWrite(instruction);
        case kRead:
            return executeRead(instruction);
        case kDeclaration:
            return executeDeclaration(instruction);
        default: {
            Step control = execution::controlHandler(instruction.type);
            return control != nullptr && control(instruction);
        }
    }
}
