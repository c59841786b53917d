#pragma once

#include <cstdint>

#include "lang/instruction_type.h"

// One day's rules: the restrictions on names and the instruction types
// allowed. Drawn once at start-up from the day's generator, held by the
// interpreter, and passed by value to whatever judges a program against a
// day other than the one drawn.
struct DayRules {
    // -1: no rule.
    int32_t minNameLength = -1;
    int32_t maxNameLength = -1;
    // Both 0: no rule.
    int8_t lowNameChar = 0;
    int8_t highNameChar = 0;
    // 0: no rule.
    int32_t countedChar = 0;
    int32_t countResidue = 0;
    int32_t countModulus = 0;
    // Nonzero: instructions of that type are allowed.
    uint8_t allowed[kInstructionTypeCount] = {};

    // Whether each rule restricts names at all. A counting rule that asks
    // for a residue of 0 is drawn and reported but lets every name through.
    bool minimumRuleOn() const { return minNameLength != -1; }
    bool maximumRuleOn() const { return maxNameLength != -1; }
    bool rangeRuleOn() const { return lowNameChar != 0 && highNameChar != 0; }
    bool countRuleOn() const { return countedChar != 0 && countResidue != 0 && countModulus != 0; }
    bool allows(int32_t type) const { return allowed[type] != 0; }
    // The types allowed, a bit each (1 << type), and whether every type of a
    // set of them is.
    uint32_t allowedTypes() const;
    bool allowsAll(uint32_t types) const { return (types & ~allowedTypes()) == 0; }

    // The first rule, in the order above, that a name breaks.
    enum class NameRule { None, Minimum, Maximum, Range, Count };
    NameRule ruleBrokenBy(const char* name) const;
    bool passes(const char* name) const { return ruleBrokenBy(name) == NameRule::None; }

    // No restriction on names, every type allowed.
    static DayRules none();
};

// The rules the day's generator gives next: the draw of start-up.
DayRules drawDayRules();

// The HELP report of the rules.
void printDailyReport(const DayRules& rules);
