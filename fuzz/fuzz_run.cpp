// Running whatever loads. The first two bytes pick the day, the third the
// length of the standard input that follows it; the rest is the program.
// Every run has a budget of steps, so endless programs end.
#include <string>

#include "core/stack_guard.h"
#include "fuzz_common.h"
#include "interp/fuzz_budget.h"
#include "state/interpreter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stack_guard::armForCurrentThread(size_t{1} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    fuzz_support::useRulesPickedBy(data[0], data[1]);
    size_t inputLength = data[2];
    if (size < 3 + inputLength) return 0;
    std::string standardInput(reinterpret_cast<const char*>(data) + 3, inputLength);
    std::string text(reinterpret_cast<const char*>(data) + 3 + inputLength, size - 3 - inputLength);
    fuzz_support::beginRun(standardInput);
    if (interpreter.parseProgramText(text.data())) {
        fuzz_budget::remaining = 20000;
        interpreter.runProgram();
    }
    fuzz_support::endRun();
    return 0;
}
