/*
 * Judges names and instruction types against one day's rules. A name is tested for length, then
 * byte range, then character count, and the first failure is the answer; a rule that is off is
 * skipped.
 */
#include "day/day_rules.h"

#include <cstring>

#include "lang/char_class.h"

namespace {

bool hasByteOutside(const char* name, int8_t low, int8_t high) {
    for (; *name != '\0'; ++name) {
        int8_t value = char_class::signedByte(*name);
        if (value < low || value > high) return true;
    }
    return false;
}

long long countOf(const char* name, int counted) {
    long long count = 0;
    for (; *name != '\0'; ++name) {
        if (static_cast<unsigned char>(*name) == counted) ++count;
    }
    return count;
}

}  // namespace

static_assert(kInstructionTypeCount <= 32, "a set of types is one word of bits");

uint32_t DayRules::allowedTypes() const {
    uint32_t types = 0;
    for (int32_t type = 0; type < kInstructionTypeCount; ++type) {
        // With only types 1 and 3 allowed the result is 2 + 8 = 10.
        if (allows(type)) types |= 1u << type;
    }
    return types;
}

DayRules DayRules::none() {
    DayRules rules;
    // The default fields already mean no name rules, but they allow no type, so the flags must be
    // set.
    std::memset(rules.allowed, 1, sizeof rules.allowed);
    return rules;
}

DayRules::NameRule DayRules::ruleBrokenBy(const char* name) const {
    auto length = static_cast<long long>(std::strlen(name));
    if (minimumRuleOn() && length < minNameLength) return NameRule::Minimum;
    // The maximum is exclusive: 8 lets through at most 7 bytes.
    if (maximumRuleOn() && length >= maxNameLength) return NameRule::Maximum;
    if (rangeRuleOn() && hasByteOutside(name, lowNameChar, highNameChar)) return NameRule::Range;
    // countRuleOn comes first and keeps a zero modulus out of the division. Residue 2 modulo 5
    // accepts 2, 7 or 12 uses.
    if (countRuleOn() && countOf(name, countedChar & 0xFF) % countModulus != countResidue) {
        return NameRule::Count;
    }
    return NameRule::None;
}
