#pragma once

#include <cstdint>

// Who hears of the messages a running program prints, besides the console:
// glommerax-days --trace-errors tells the user the line of each. The
// interpreter sets none.
class RunErrorObserver {
public:
    virtual ~RunErrorObserver() = default;
    virtual void runError(const char* message, int32_t line) = 0;
};

// Prints a run-time message to the console and tells the interpreter's
// observer, if one is set, of the message and the line of the instruction
// that printed it. The first form takes the line of the instruction the run
// loop stands at; the second is given the printing instruction's own.
void reportRunError(const char* message);
void reportRunError(const char* message, int32_t line);
