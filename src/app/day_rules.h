#pragma once

#include <cstdint>

#include "app/instruction_type.h"

// The day's identifier rules and allowed types, kept aside while a line is
// parsed with none of them, so that the parse goes on past every name and
// every type and the rules can judge each afterwards.
struct DayRules {
    int32_t minNameLength, maxNameLength;
    int8_t lowNameChar, highNameChar;
    int32_t countedChar, countResidue, countModulus;
    uint8_t allowed[kInstructionTypeCount];
};

// The rules drawn into the interpreter now.
DayRules rulesOfTheDay();
// Puts rules into the interpreter.
void useRules(const DayRules& rules);
// No restriction on names, every type allowed.
DayRules noRules();
