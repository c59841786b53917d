#pragma once

#include <cstdint>

// The playground's page ends a run by ending its worker, and whatever the
// console still holds is lost with it. So in WebAssembly builds the run loop
// counts its jumps, and a counting loop run whole its passes, and every so
// many of them looks at the clock: once a while has passed since output was
// last written out, what the console holds is written out, and a run that
// is stopped has shown what it wrote up to shortly before. Elsewhere output
// is written out when the buffer is full and at the end, and counting is
// nothing at all.
namespace output_pace {

#ifdef __EMSCRIPTEN__
// A jump or a pass takes nanoseconds, the clock a call out to the engine:
// it is read at most every few microseconds, which no run can measure, and
// at least every few milliseconds unless the jumps are far apart.
constexpr uint32_t kJumpsBetweenLooks = 1u << 12;
constexpr uint32_t kPassesBetweenLooks = 1u << 16;

// Writes out the console if it is time.
void lookAtTheClock();

// Counts the jumps of the run loop, in a variable of its own.
class Jumps {
public:
    void jumped() {
        if (--left != 0) return;
        left = kJumpsBetweenLooks;
        lookAtTheClock();
    }

private:
    uint32_t left = kJumpsBetweenLooks;
};

// Takes `pass` until it answers false, looking at the clock between laps of
// passes: the passes themselves call nothing, and what they work on can
// stay in registers.
template <class Pass>
void passWhile(Pass pass) {
    for (;;) {
        for (uint32_t passes = 0; passes < kPassesBetweenLooks; ++passes) {
            if (!pass()) return;
        }
        lookAtTheClock();
    }
}
#else
class Jumps {
public:
    void jumped() {}
};

template <class Pass>
void passWhile(Pass pass) {
    while (pass()) {
    }
}
#endif

}  // namespace output_pace
