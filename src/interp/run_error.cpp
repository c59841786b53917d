#include "interp/run_error.h"

#include "core/console.h"
#include "interp/instruction.h"
#include "state/interpreter.h"

namespace {

void report(const char* message, int32_t line) {
    console::writeText(message);
    if (interpreter.runErrorObserver != nullptr) {
        interpreter.runErrorObserver->runError(message, line);
    }
}

}  // namespace

void reportRunError(const char* message) {
    report(message, interpreter.current != nullptr ? interpreter.current->line : 0);
}

void reportRunError(const char* message, const Instruction& instruction) {
    report(message, instruction.line);
}
