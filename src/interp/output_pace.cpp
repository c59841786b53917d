#include "interp/output_pace.h"

#ifdef __EMSCRIPTEN__
#include <chrono>

#include "core/console.h"

namespace output_pace {

namespace {

using Clock = std::chrono::steady_clock;

// Often enough that output seems to come as it is written, seldom enough
// that a run writing a lot still hands it on in full blocks.
constexpr Clock::duration kBetweenWriteOuts = std::chrono::milliseconds(50);

Clock::time_point writtenOutAt;

}  // namespace

void lookAtTheClock() {
    Clock::time_point now = Clock::now();
    if (now - writtenOutAt < kBetweenWriteOuts) return;
    writtenOutAt = now;
    console::flush();
}

}  // namespace output_pace
#endif
