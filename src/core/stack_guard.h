#pragma once

#include <cstddef>
#include <cstdint>

// Deep recursion (nested bodies, subroutines running inside subroutines) must
// end with a message, never with a crash. The guard knows how low the stack
// of the current thread may grow and answers whether there is room left.
namespace stack_guard {

extern uintptr_t lowestSafeAddress;

#ifdef __EMSCRIPTEN__
// In WebAssembly the engine keeps the frames on a stack of its own, out of
// reach; the linked stack, which the guard can see, holds only what a frame
// keeps in memory, often nothing. So every frame that checks keeps a reserve
// there: a recursion then uses the linked stack at least as fast as the
// engine's, and the guard stops it while the engine's stack still has room.
constexpr size_t kCheckReserve = 256;

__attribute__((always_inline)) inline bool hasRoom() {
    // Its address is handed to an empty statement that the compiler cannot
    // see through, so the whole reserve is kept.
    char reserve[kCheckReserve];
    __asm__ volatile("" : : "r"(reserve) : "memory");
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) > lowestSafeAddress;
}
#else
inline bool hasRoom() {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) > lowestSafeAddress;
}
#endif

// Arms the guard for the calling thread, keeping `margin` bytes in reserve.
void armForCurrentThread(size_t margin);

// Runs `work` on a large stack (reserved, used only as far as it is
// touched) with the guard armed for it: on the calling thread, switched to
// that stack, or on a thread of its own in sanitizer builds; on the calling
// thread's own stack if no such stack can be had. Answers when `work` has
// returned.
void runOnLargeStack(void (*work)(void*), void* argument);

}  // namespace stack_guard
