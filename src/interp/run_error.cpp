#include "interp/run_error.h"

#include "core/console.h"
#include "state/interpreter.h"

// Failures are rare; their printing stays out of the run loop's way.
__attribute__((cold, noinline)) void reportRunError(const char* message, int32_t line) {
    console::writeText(message);
    if (interpreter.runErrorObserver != nullptr) {
        interpreter.runErrorObserver->runError(message, line);
    }
}

void reportRunError(const char* message) { reportRunError(message, 0); }
