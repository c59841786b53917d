#pragma once

#include <string>
#include <vector>

#include "days/trace_writer.h"

// A traced run as JSON, one object a line, for a program to read:
//   {"place": P, "file": F, "line": L, "text": T}
//       where the entry P was written; told once, before the first step or
//       jump that names P
//   {"at": P, "cells": [[N, V], ...], "names": [[NAME, STANDS_FOR], ...],
//    "goesOn": Q, "fails": [MESSAGE, ...]}
//       an instruction performed, with the cells it wrote and their values
//       once it was done, the names it bound, the entry the run goes on at
//       (null for the end) and its messages; a member stands only when the
//       instruction did that
//   {"cut": true}
//       no more instructions are shown, told as soon as the first is not,
//       so that a reader of a run that goes on for ever knows it has all
//   {"more": N}
//       the trace was cut and the run is over: N more instructions ran
class JsonTrace : public TraceWriter {
public:
    using Write = void (*)(const std::string& text);

    JsonTrace(const TracedPlaces& places, Write write) : places(places), write(write) {}

    void instructionBegins(uint32_t position) override;
    void instructionChanged(const std::vector<TracedChange>& changes) override;
    void traceCut() override;
    void traceEnded(long notShown) override;

private:
    // Tells the place of an entry the first time it is named; false for
    // the entry after the last instruction.
    bool describe(uint32_t position);

    const TracedPlaces& places;
    Write write;
    uint32_t performed = 0;
    std::vector<bool> described;
};
