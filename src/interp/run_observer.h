#pragma once

#include <cstdint>

class Operand;

// Watches a run entry by entry: told before each instruction the run loop
// performs, and before each test of a conditional or loop, and then of
// what it changed and of where the run went on. The interpreter watches
// nothing; a run watched runs through a loop of its own, made from the same
// source, so that the plain loop pays nothing for it.
class RunObserver {
public:
    virtual ~RunObserver() = default;

    // The entry at `position` is about to be performed.
    virtual void entryBegins(uint32_t position) = 0;
    // A cell was written.
    virtual void cellWritten(int32_t number) = 0;
    // DECLARE bound `name` (a name operand) to what `standsFor` is.
    virtual void nameBound(const Operand& name, const Operand& standsFor) = 0;
    // A jump, a call, a return or a restart: the run goes on at `position`.
    virtual void wentTo(uint32_t position) = 0;
    // The run is over.
    virtual void runEnded() = 0;
};
