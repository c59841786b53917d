#include "core/stack_guard.h"

#ifdef __EMSCRIPTEN__
#include "core/stack_guard_wasm.inc"
#else

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

// A sanitizer follows a thread's stack, and is misled by a switch to another
// stack on the same thread; its builds run the work on a thread of its own.
#if defined(__SANITIZE_ADDRESS__)
#define GLOMMERAX_SWITCH_STACKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLOMMERAX_SWITCH_STACKS 0
#endif
#endif
#ifndef GLOMMERAX_SWITCH_STACKS
#define GLOMMERAX_SWITCH_STACKS 1
#endif

namespace stack_guard {

uintptr_t lowestSafeAddress = 0;

namespace {

constexpr size_t kGuardMargin = size_t{1} << 20;
// Reserved address space, not memory: pages are committed as they are used.
// A program can use all of it, though (a subroutine that calls itself from
// deep inside nested bodies), so it is no larger than a million plain
// subroutine levels need, twice over even in a sanitized build.
constexpr size_t kLargeStackSizes[] = {size_t{1} << 30, size_t{256} << 20};

struct Task {
    void (*work)(void*);
    void* argument;
};

#if !GLOMMERAX_SWITCH_STACKS

void* runTask(void* raw) {
    auto* task = static_cast<Task*>(raw);
    armForCurrentThread(kGuardMargin);
    task->work(task->argument);
    return nullptr;
}

bool runOnThreadWithStack(Task& task, size_t size) {
    void* stack = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return false;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    bool started = pthread_attr_setstack(&attributes, stack, size) == 0;
    pthread_t thread{};
    started = started && pthread_create(&thread, &attributes, runTask, &task) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);
    munmap(stack, size);
    return started;
}

#endif

#if GLOMMERAX_SWITCH_STACKS

// The task of the one switch under way: the work's entry takes no pointer.
Task* switchedTask = nullptr;

void runSwitchedTask() { switchedTask->work(switchedTask->argument); }

// The work runs on the calling thread, on a stack of its own: starting a
// thread and waiting for it made a small program wait for the scheduler,
// which on a busy machine took longer than the whole program.
bool runOnOwnStack(Task& task, size_t size) {
    void* stack = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return false;
    ucontext_t caller{};
    ucontext_t worker{};
    bool switched = getcontext(&worker) == 0;
    if (switched) {
        worker.uc_stack.ss_sp = stack;
        worker.uc_stack.ss_size = size;
        worker.uc_link = &caller;
        makecontext(&worker, runSwitchedTask, 0);
        switchedTask = &task;
        lowestSafeAddress = reinterpret_cast<uintptr_t>(stack) + kGuardMargin;
        switched = swapcontext(&caller, &worker) == 0;
        switchedTask = nullptr;
    }
    munmap(stack, size);
    return switched;
}

#endif

bool runWithStack(Task& task, size_t size) {
#if GLOMMERAX_SWITCH_STACKS
    return runOnOwnStack(task, size);
#else
    return runOnThreadWithStack(task, size);
#endif
}

}  // namespace

void armForCurrentThread(size_t margin) {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
        lowestSafeAddress = reinterpret_cast<uintptr_t>(low) + margin;
    }
    pthread_attr_destroy(&attributes);
}

void runOnLargeStack(void (*work)(void*), void* argument) {
    // The work thread allocates from the main heap. An arena of its own
    // would grow a page at a time, one system call per page, which made
    // loading a large program spend most of its time in the kernel.
    mallopt(M_ARENA_MAX, 1);
    uintptr_t callersLimit = lowestSafeAddress;
    Task task{work, argument};
    bool ran = false;
    for (size_t size : kLargeStackSizes) {
        if ((ran = runWithStack(task, size))) break;
    }
    if (!ran) {
        armForCurrentThread(kGuardMargin);
        work(argument);
    }
    lowestSafeAddress = callersLimit;
}

}  // namespace stack_guard

#endif  // __EMSCRIPTEN__
