#include "core/stack_guard.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace {

struct StackSeen {
    size_t size = 0;
    bool hadRoom = false;
};

void lookAtTheStack(void* raw) {
    auto* seen = static_cast<StackSeen*>(raw);
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    pthread_attr_getstack(&attributes, &low, &seen->size);
    pthread_attr_destroy(&attributes);
    seen->hadRoom = stack_guard::hasRoom();
}

// A program can touch every page of the stack it runs on (a subroutine that
// calls itself from deep inside nested bodies does), so its size is the
// memory such a program takes.
TEST(LargeStack, IsLargeButBoundedSinceAProgramCanUseAllOfIt) {
    StackSeen seen;
    stack_guard::runOnLargeStack(lookAtTheStack, &seen);
    EXPECT_TRUE(seen.hadRoom);
    EXPECT_GE(seen.size, size_t{256} << 20);
    EXPECT_LE(seen.size, size_t{1} << 30);
}

TEST(LargeStack, GivesTheCallersGuardBackAfterwards) {
    uintptr_t before = stack_guard::lowestSafeAddress;
    StackSeen seen;
    stack_guard::runOnLargeStack(lookAtTheStack, &seen);
    EXPECT_EQ(stack_guard::lowestSafeAddress, before);
}

}  // namespace
