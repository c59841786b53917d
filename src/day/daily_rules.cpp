/*
 * Draws the day's rules from the shared dayRandom and prints them. The name rules are drawn first,
 * then the instruction types of three groups. How many draws a step takes depends on the values
 * drawn, so adding, dropping or reordering one changes the rules that follow. The state of
 * dayRandom on entry therefore decides the whole result.
 */
#include "core/console.h"
#include "day/day_random.h"
#include "day/day_rules.h"
#include "lang/messages.h"

namespace {

bool isOdd(int32_t draw) { return draw % 2 != 0; }

// A draw picks a member of a group by its place among the group's rows of
// the catalogue, so the order of those rows is part of the rules.
void drawTypeGroup(uint8_t* allowed, RuleGroup group) {
    int32_t members[kInstructionTypeCount];
    int32_t memberCount = 0;
    for (const Form& form : kForms) {
        if (form.group != group) continue;
        members[memberCount++] = form.type;
        allowed[form.type] = 0;
    }
    // A group of two gets one pick without a draw for the number; a group of three draws 1 to 3.
    // The group needs at least one row, since memberCount is a divisor.
    int32_t picks = memberCount == 2 ? 1 : 1 + dayRandom.next() % memberCount;
    for (int32_t pick = 0; pick < picks; ++pick) {
        // The same member can be picked twice, so fewer types than picks may end up allowed, but
        // at least one is.
        allowed[members[dayRandom.next() % memberCount]] = 1;
    }
}

void drawNameRules(DayRules& rules) {
    if (isOdd(dayRandom.next())) {
        rules.minNameLength = -1;
    } else {
        rules.minNameLength = dayRandom.next() % 40;
    }
    if (isOdd(dayRandom.next())) {
        rules.maxNameLength = -1;
    } else {
        // The maximum is exclusive, so a remainder of 0 after a minimum of 5 gives 5 and leaves no
        // possible length. Without a minimum the sum starts from -1.
        rules.maxNameLength = rules.minNameLength + dayRandom.next() % 100;
    }
    if (isOdd(dayRandom.next())) {
        rules.lowNameChar = rules.highNameChar = 0;
    } else {
        rules.lowNameChar = static_cast<int8_t>(32 + dayRandom.next() % 30);
        // At most 61 + 32 + 29 = 122, which fits int8_t.
        rules.highNameChar = static_cast<int8_t>(rules.lowNameChar + 32 + dayRandom.next() % 30);
    }
    if (isOdd(dayRandom.next())) {
        rules.countedChar = rules.countResidue = rules.countModulus = 0;
    } else {
        rules.countedChar = 32 + dayRandom.next() % 60;
        rules.countModulus = 1 + dayRandom.next() % 60;
        // Needs the modulus drawn just before. A modulus of 1 forces the residue to 0, which
        // restricts no name.
        rules.countResidue = dayRandom.next() % rules.countModulus;
    }
}

}  // namespace

DayRules drawDayRules() {
    DayRules rules;
    drawNameRules(rules);
    // Types outside the three groups keep this flag; drawTypeGroup clears only those of its own
    // group.
    for (uint8_t& flag : rules.allowed) flag = 1;
    for (RuleGroup group : {RuleGroup::Jumps, RuleGroup::Division, RuleGroup::Conditional}) {
        drawTypeGroup(rules.allowed, group);
    }
    return rules;
}

void printDailyReport(const DayRules& rules) {
    console::writeText(messages::kReportTypes);
    for (int32_t type = 1; type < kInstructionTypeCount; ++type) {
        if (rules.allowed[type] != 0)
            console::print(messages::kReportType, instructionTypeName(type));
    }
    console::writeText(messages::kReportNames);
    if (rules.minNameLength != -1) {
        console::print(messages::kReportMinimum, rules.minNameLength);
    }
    if (rules.maxNameLength != -1) {
        console::print(messages::kReportMaximum, rules.maxNameLength);
    }
    if (rules.lowNameChar != 0) {
        console::print(messages::kReportRange, rules.lowNameChar, rules.highNameChar,
                       rules.lowNameChar, rules.highNameChar);
    }
    if (rules.countedChar != 0) {
        console::print(messages::kReportCount, rules.countedChar, rules.countedChar,
                       rules.countResidue, rules.countModulus);
    }
}
