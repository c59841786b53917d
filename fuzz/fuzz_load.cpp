// Loading arbitrary preprocessed text as the interpreter loads it: each line
// parsed and laid out as code at once, and the code linked. The first two
// bytes pick the day whose rules apply; the rest is the program text.
#include <string>

#include "core/stack_guard.h"
#include "fuzz_common.h"
#include "interp/code.h"
#include "state/interpreter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stack_guard::armForCurrentThread(size_t{1} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    fuzz_support::useRulesPickedBy(data[0], data[1]);
    std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    fuzz_support::beginRun("");
    if (interpreter.loadProgramText(text.data(), text.size())) programCode.link();
    fuzz_support::endRun();
    return 0;
}
