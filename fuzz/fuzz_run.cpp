// Running whatever loads. The first two bytes pick the day, the third the
// length of the standard input that follows it; the rest is the program.
// Every run has a budget of steps, so endless programs end. An input of odd
// length runs through the watched loop, with every instruction's place kept
// and every step told to an observer, which must come to the same end.
#include <string>

#include "core/stack_guard.h"
#include "driver/instruction_places.h"
#include "fuzz_common.h"
#include "interp/fuzz_budget.h"
#include "interp/run_observer.h"
#include "state/interpreter.h"

namespace {

// Asks the places of everything it is told of, as a tracer would.
class Watcher : public RunObserver {
public:
    explicit Watcher(const InstructionPlaces& places) : places(places) {}
    void entryBegins(uint32_t position) override { look(position); }
    void cellWritten(int32_t) override {}
    void nameBound(const Operand&, const Operand&) override {}
    void wentTo(uint32_t position) override { look(position); }
    void runEnded() override {}

private:
    void look(uint32_t position) {
        const InstructionPlaces::Place* place = places.placeOf(position);
        if (place != nullptr) seen += place->text.size();
    }
    const InstructionPlaces& places;
    size_t seen = 0;
};

}  // namespace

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
    bool watched = size % 2 == 1;
    InstructionPlaces places;
    Watcher watcher(places);
    if (watched) {
        interpreter.instructionPlaces = &places;
        interpreter.runObserver = &watcher;
    }
    fuzz_support::beginRun(standardInput);
    if (interpreter.loadProgramText(text.data(), text.size())) {
        fuzz_budget::remaining = 20000;
        interpreter.runProgram();
    }
    fuzz_support::endRun();
    interpreter.instructionPlaces = nullptr;
    interpreter.runObserver = nullptr;
    return 0;
}
