#pragma once

#include <cstdint>

#include "core/console.h"
#include "core/stack_guard.h"
#include "interp/instruction.h"
#include "interp/run_error.h"
#include "lang/messages.h"

// What the general instruction handlers and the decoded steps share.
namespace execution {

// Subroutines may recurse this deep; one more GOSUB is refused.
constexpr int32_t kMaxRunDepth = 1000000;

// The handler of a conditional or loop; none for other types.
Instruction::Step controlHandler(int32_t type);

// Another level of subroutine may start: below the bound, and with room
// left on the stack.
bool mayCall();

// GOSUB by a nested run loop from its target, which ends the innermost run
// when no level may start; a missing target does nothing. The GOSUB is the
// caller, which a refusal names.
bool callSubroutine(Instruction* target, const Instruction& caller);

// Failures are rare; their printing stays out of the handlers' way. The
// instruction is the one that failed.
__attribute__((cold, noinline)) inline bool fail(const char* message,
                                                 const Instruction& instruction) {
    reportRunError(message, instruction);
    return false;
}

// A body runs by a direct call and its answer is dropped: STOP, RETURN or a
// failure inside a body leaves the enclosing instruction going on.
inline void runBody(const Instruction* instruction) {
    if (instruction == nullptr) return;
    if (!stack_guard::hasRoom()) {
        fail(messages::kSubroutinesTooDeep, *instruction);
        return;
    }
    instruction->step(*instruction);
}

}  // namespace execution
