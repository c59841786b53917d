/*
 * Checks a name against four independent rules and words each failure as a clause with the limit
 * and what was found. Each helper returns an empty string when its rule is switched off or kept,
 * and rulesBrokenBy gathers the rest in the order minimum, maximum, range, count.
 */
#include "check/name_rules.h"

#include "day/day_rules.h"

namespace {

std::string minimumBroken(const DayRules& rules, long length) {
    // A limit of -1 switches the rule off; the minimum itself is long enough.
    if (rules.minNameLength == -1 || length >= rules.minNameLength) return "";
    return "it must be at least " + std::to_string(rules.minNameLength) +
           " characters long (it has " + std::to_string(length) + ")";
}

std::string maximumBroken(const DayRules& rules, long length) {
    // The maximum is exclusive: with 8, a name of 7 passes and one of 8 fails.
    if (rules.maxNameLength == -1 || length < rules.maxNameLength) return "";
    return "it must be less than " + std::to_string(rules.maxNameLength) +
           " characters long (it has " + std::to_string(length) + ")";
}

// Names the bytes outside the range, each once, at most three of them.
std::string rangeBroken(const DayRules& rules, const std::string& name) {
    if (rules.lowNameChar == 0 || rules.highNameChar == 0) return "";
    std::string outside;
    int shown = 0;
    for (char c : name) {
        // The comparison is signed, so bytes from 0x80 up count as negative and fall below any
        // positive lower bound.
        auto value = static_cast<int8_t>(c);
        if (value >= rules.lowNameChar && value <= rules.highNameChar) continue;
        std::string byte = shownByte(static_cast<unsigned char>(c));
        if (outside.find(byte) != std::string::npos) continue;
        // The fourth byte to be listed only adds the dots and ends the search. It also leaves
        // shown above 1, which keeps the verb plural.
        if (++shown > 3) {
            outside += ", ...";
            break;
        }
        outside += (outside.empty() ? "" : ", ") + byte;
    }
    if (outside.empty()) return "";
    return "its characters must be in ASCII range " + std::to_string(rules.lowNameChar) + "-" +
           std::to_string(rules.highNameChar) + " (" +
           shownByte(static_cast<unsigned char>(rules.lowNameChar)) + " .. " +
           shownByte(static_cast<unsigned char>(rules.highNameChar)) + "), and " + outside +
           (shown == 1 ? " is" : " are") + " not";
}

// A residue of 0 switches the rule off, whatever the count.
std::string countBroken(const DayRules& rules, const std::string& name) {
    if (rules.countedChar == 0 || rules.countResidue == 0 || rules.countModulus == 0) return "";
    // Both sides are compared as unsigned bytes, so a value above 127 matches whether or not char
    // is signed.
    auto counted = static_cast<unsigned char>(rules.countedChar & 0xFF);
    long count = 0;
    for (char c : name) count += static_cast<unsigned char>(c) == counted ? 1 : 0;
    // With modulus 3 and residue 1, counts of 1, 4 and 7 pass, while 0 and 3 fail.
    if (count % rules.countModulus == rules.countResidue) return "";
    return "it must contain " + shownByte(counted) + " " + std::to_string(rules.countResidue) +
           " times modulo " + std::to_string(rules.countModulus) + " (it has it " +
           std::to_string(count) + (count == 1 ? " time)" : " times)");
}

}  // namespace

std::string shownByte(unsigned char byte) {
    // The blank is left out of the quoted range and gets its own wording below, as it would be
    // hard to see between quotes.
    if (byte >= 0x21 && byte < 0x7f) return std::string("'") + static_cast<char>(byte) + "'";
    if (byte == ' ') return "the blank (32)";
    return "byte " + std::to_string(byte);
}

std::vector<std::string> rulesBrokenBy(const DayRules& rules, const std::string& name) {
    auto length = static_cast<long>(name.size());
    std::vector<std::string> broken;
    for (std::string rule : {minimumBroken(rules, length), maximumBroken(rules, length),
                             rangeBroken(rules, name), countBroken(rules, name)}) {
        if (!rule.empty()) broken.push_back(rule);
    }
    return broken;
}
