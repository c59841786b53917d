#include "core/stack_guard.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

struct StackSeen {
    size_t size = 0;
    bool hadRoom = false;
};

// The work may run on a thread of its own or on the caller's, switched to a
// stack of its own; either way the guard knows how far down it may go.
void lookAtTheStack(void* raw) {
    auto* seen = static_cast<StackSeen*>(raw);
    auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    seen->size = frame - stack_guard::lowestSafeAddress;
    seen->hadRoom = stack_guard::hasRoom();
}

// A program can touch every page of the stack it runs on (a subroutine that
// calls itself from deep inside nested bodies does), so its size is the
// memory such a program takes.
TEST(LargeStack, IsLargeButBoundedSinceAProgramCanUseAllOfIt) {
    StackSeen seen;
    stack_guard::runOnLargeStack(lookAtTheStack, &seen);
    EXPECT_TRUE(seen.hadRoom);
    // What lies above the frame and the guard's margin below it are no room.
    EXPECT_GE(seen.size, (size_t{256} << 20) - (size_t{2} << 20));
    EXPECT_LE(seen.size, size_t{1} << 30);
}

TEST(LargeStack, GivesTheCallersGuardBackAfterwards) {
    uintptr_t before = stack_guard::lowestSafeAddress;
    StackSeen seen;
    stack_guard::runOnLargeStack(lookAtTheStack, &seen);
    EXPECT_EQ(stack_guard::lowestSafeAddress, before);
}

}  // namespace
