#pragma once

#include <cstddef>
#include <cstdint>

// Deep recursion (nested bodies, subroutines running inside subroutines) must
// end with a message, never with a crash. The guard knows how low the stack
// of the current thread may grow and answers whether there is room left.
namespace stack_guard {

extern uintptr_t lowestSafeAddress;

inline bool hasRoom() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) > lowestSafeAddress;
}

// Arms the guard for the calling thread, keeping `margin` bytes in reserve.
void armForCurrentThread(size_t margin);

// Runs `work` on a large stack (reserved, used only as far as it is
// touched) with the guard armed for it: on the calling thread, switched to
// that stack, or on a thread of its own in sanitizer builds; on the calling
// thread's own stack if no such stack can be had. Answers when `work` has
// returned.
void runOnLargeStack(void (*work)(void*), void* argument);

}  // namespace stack_guard
