#pragma once

#include <cstdint>
#include <string>

#include "day/calendar_date.h"

// Unit tests share the process-wide objects. These helpers put them back into
// a known state: no program, no names, no cells, no rules at all (every type
// allowed, no identifier restriction), or the rules of a given date.
void resetInterpreterState();
void allowEverything();
void useRulesOf(int year, int month, int day);

// Collects everything written to the console while it lives.
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    // What was written so far; the text is taken, so the next call starts empty.
    std::string take();

private:
    std::string text;
};
