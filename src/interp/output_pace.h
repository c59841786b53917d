#pragma once

#include <cstdint>

// The playground's page ends a run by ending its worker, and whatever the
// console still holds is lost with it. So in WebAssembly builds the run loop
// counts its steps and, every so many of them, looks at the clock: once a
// while has passed since output was last written out, what the console
// holds is written out, and a run that is stopped has shown what it wrote up
// to shortly before. Elsewhere output is written out when the buffer is full
// and at the end, and a step is nothing at all.
namespace output_pace {

#ifdef __EMSCRIPTEN__
// A step takes nanoseconds: the clock, a call out to the engine, is read
// about once a millisecond, which no run can measure.
constexpr uint32_t kStepsBetweenLooks = 1u << 16;

// Writes out the console if it is time.
void lookAtTheClock();

// Counts the steps of one loop, in a variable of its own.
class Steps {
public:
    void step() {
        if (--left != 0) return;
        left = kStepsBetweenLooks;
        lookAtTheClock();
    }

private:
    uint32_t left = kStepsBetweenLooks;
};

// Takes `pass` until it answers false, looking at the clock between laps of
// passes: the passes themselves call nothing, and what they work on can
// stay in registers.
template <class Pass>
void passWhile(Pass pass) {
    for (;;) {
        for (uint32_t passes = 0; passes < kStepsBetweenLooks; ++passes) {
            if (!pass()) return;
        }
        lookAtTheClock();
    }
}
#else
class Steps {
public:
    void step() {}
};

template <class Pass>
void passWhile(Pass pass) {
    while (pass()) {
    }
}
#endif

}  // namespace output_pace
