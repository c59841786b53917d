// The run target's budget, spent from outside the interpreter. The linker
// sends every call of Instruction::execute and Operand::testCondition through
// the wrappers below (-Wl,--wrap, see CMakeLists.txt); the run loop and the
// loop forms reach both through calls that cross object files, the virtual
// execute through the vtable.
//
// Each execute spends one step. Once the budget is spent, execute does
// nothing and answers false, which ends every run loop; a loop form ignores
// its body's answer, so the loop's own condition then answers whatever ends
// that loop. The innermost instruction being executed when a condition is
// tested is the loop or conditional that tests it.
#include "app/instruction_type.h"
#include "interp/fuzz_budget.h"
#include "interp/instruction.h"
#include "interp/operand.h"

// NOLINTBEGIN(bugprone-reserved-identifier): the names the linker's --wrap
// option gives the original and the wrapper.
extern "C" bool __real__ZN11Instruction7executeEv(Instruction* self);
extern "C" bool __real__ZNK7Operand13testConditionEv(const Operand* self);
// NOLINTEND(bugprone-reserved-identifier)

namespace {

int32_t executingType = kInvalid;

// The loops that go on while their condition is false; the others, and the
// conditionals, go on (or run their body) while it is true.
bool loopsWhileFalse(int32_t type) {
    switch (type) {
        case kUnlessDo:
        case kUntilDo:
        case kRepeatUnless:
        case kDoUnless:
        case kRepeatUntil:
        case kDoUntil:
            return true;
        default:
            return false;
    }
}

}  // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" bool __wrap__ZN11Instruction7executeEv(Instruction* self) {
    if (GLOMMERAX_BUDGET_SPENT()) return false;
    int32_t outer = executingType;
    executingType = self->type;
    bool answer = __real__ZN11Instruction7executeEv(self);
    executingType = outer;
    return answer;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" bool __wrap__ZNK7Operand13testConditionEv(const Operand* self) {
    if (fuzz_budget::remaining >= 0) return __real__ZNK7Operand13testConditionEv(self);
    return loopsWhileFalse(executingType);
}
