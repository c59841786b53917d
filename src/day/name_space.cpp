// Whether any name at all can pass a day's identifier rules, and why not.
// The rules are read exactly as validateIdentifier applies them, so the
// answer holds for the parser too.
#include "day/name_space.h"

#include <cstdio>

#include "day/day_rules.h"
#include "lang/char_class.h"

namespace {

bool rangeRuleOn(const DayRules& rules) {
    return rules.lowNameChar != 0 && rules.highNameChar != 0;
}

// Collects the identifier characters that the range rule leaves, in ascending order of their
// unsigned byte values.
std::string allowedCharacters(const DayRules& rules) {
    std::string characters;
    // The counter is an int because an 8-bit one would wrap before reaching 256.
    for (int byte = 0; byte < 256; ++byte) {
        char c = static_cast<char>(byte);
        if (!char_class::isIdentifierChar(c)) continue;
        int8_t value = char_class::signedByte(c);
        if (rangeRuleOn(rules) && (value < rules.lowNameChar || value > rules.highNameChar)) {
            continue;
        }
        characters.push_back(c);
    }
    return characters;
}

template <typename... Args>
std::string formatted(const char* format, Args... args) {
    // A message longer than 255 characters is cut off; the returned string holds its own copy of
    // the buffer.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string lengthReason(const NameSpace& space, const DayRules& rules) {
    // With a minimum and a maximum of 5, longest is 4 and shortest 5, so no length fits.
    if (!space.bounded || space.longest >= space.shortest) return "";
    // A minimum of 1 or less demands nothing beyond the one character a name has anyway, so the
    // message blames the maximum alone.
    if (rules.minNameLength <= 1) {
        return formatted(
            "names must be less than %d characters long, and every name has one at least",
            static_cast<int>(rules.maxNameLength));
    }
    return formatted("names must be at least %d and less than %d characters long",
                     static_cast<int>(rules.minNameLength), static_cast<int>(rules.maxNameLength));
}

std::string countReason(const NameSpace& space, const DayRules& rules) {
    if (!space.counting) return "";
    int counted = space.counted;
    // The residue is not 0 when counting is on, so a name must use the counted character at least
    // once; if that character is not allowed, no name can pass.
    if (!space.countedUsable) {
        if (!char_class::isIdentifierChar(static_cast<char>(counted))) {
            return formatted(
                "the counted character '%c' (%d) is no identifier character and must be used %d "
                "times modulo %d",
                counted, counted, space.residue, space.modulus);
        }
        // The character is an identifier character yet missing from the allowed ones, so the range
        // rule must have removed it.
        return formatted(
            "the counted character '%c' (%d) lies outside the range %d .. %d and must be used %d "
            "times modulo %d",
            counted, counted, static_cast<int>(rules.lowNameChar),
            static_cast<int>(rules.highNameChar), space.residue, space.modulus);
    }
    // The fewest uses the rule accepts is the residue itself; the other
    // characters fill any length above it.
    if (space.bounded && space.longest < space.residue) {
        // For example, a maximum of 5 allows 4 characters, too few for a residue of 7.
        return formatted(
            "names must be less than %d characters long but use '%c' (%d) %d times modulo %d",
            static_cast<int>(rules.maxNameLength), counted, counted, space.residue, space.modulus);
    }
    return "";
}

}  // namespace

NameSpace nameSpaceOf(const DayRules& rules) {
    NameSpace space;
    // A missing minimum (-1) or one of 0 becomes 1, as a name has at least one character.
    space.shortest = rules.minNameLength > 1 ? rules.minNameLength : 1;
    space.bounded = rules.maxNameLength != -1;
    // Without a maximum this is -2, so longest may be used only when bounded is set.
    space.longest = static_cast<long>(rules.maxNameLength) - 1;
    space.characters = allowedCharacters(rules);
    space.counting = rules.countedChar != 0 && rules.countResidue != 0 && rules.countModulus != 0;
    if (space.counting) {
        // Masked to one byte as in ruleBrokenBy, so both count the same character.
        space.counted = static_cast<unsigned char>(rules.countedChar & 0xFF);
        space.residue = rules.countResidue;
        space.modulus = rules.countModulus;
        space.countedUsable =
            space.characters.find(static_cast<char>(space.counted)) != std::string::npos;
    }
    return space;
}

// Length is examined first, so when both checks would fail only the length reason is given. An
// empty result means neither check found an obstacle.
std::string whyNoNamePasses(const DayRules& rules) {
    NameSpace space = nameSpaceOf(rules);
    std::string reason = lengthReason(space, rules);
    if (reason.empty()) reason = countReason(space, rules);
    return reason;
}
