/*
 * Copies the day's name rules and type table between the global interpreter and a DayRules value.
 * A caller can save the current rules, put others in for a while, then restore the saved ones.
 */
#include "app/day_rules.h"

#include <cstring>

#include "app/interpreter.h"

DayRules rulesOfTheDay() {
    DayRules rules{interpreter.minNameLength, interpreter.maxNameLength,
                   interpreter.lowNameChar,   interpreter.highNameChar,
                   interpreter.countedChar,   interpreter.countResidue,
                   interpreter.countModulus,  {}};
    std::memcpy(rules.allowed, interpreter.allowed, sizeof rules.allowed);
    return rules;
}

void useRules(const DayRules& rules) {
    interpreter.minNameLength = rules.minNameLength;
    interpreter.maxNameLength = rules.maxNameLength;
    interpreter.lowNameChar = rules.lowNameChar;
    interpreter.highNameChar = rules.highNameChar;
    interpreter.countedChar = rules.countedChar;
    interpreter.countResidue = rules.countResidue;
    interpreter.countModulus = rules.countModulus;
    std::memcpy(interpreter.allowed, rules.allowed, sizeof rules.allowed);
}

DayRules noRules() {
    // These are the values a new Interpreter starts with; only its type table differs, starting
    // all zero, hence the fill with 1.
    DayRules rules{-1, -1, 0, 0, 0, 0, 0, {}};
    std::memset(rules.allowed, 1, sizeof rules.allowed);
    return rules;
}
