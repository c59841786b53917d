#pragma once

#include <cstdint>

// Told of every message a running program prints (a missing target, a
// division by zero, subroutines nested too deeply), with the line of the
// instruction that printed it. The companion tools point the interpreter's
// `runErrorObserver` at one; the interpreter itself points at none.
class RunErrorObserver {
public:
    virtual ~RunErrorObserver() = default;
    virtual void runError(const char* message, int32_t line) = 0;
};

// Writes the message to the console and tells the observer, if any, with
// the line of the instruction that printed it: a body inside a conditional
// or a loop, or an instruction of a subroutine, may stand on a line of its
// own.
void reportRunError(const char* message, int32_t line);

// The same for a message that no instruction printed: line 0.
void reportRunError(const char* message);
