/*
 * Checks the rules that a date gives to the interpreter: which instruction types are allowed and
 * how names are restricted. useRulesOf or startUp fills interpreter.rules for a date, and the
 * tests then read that shared state or the report printed from it. Each test sets a date before it
 * reads, so rules left by an earlier test do not matter. Two tests have exact values for one day,
 * one sweeps two years, and two search for days with rare rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "day/day_random.h"
#include "driver/process.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"

namespace {

// Lists the types in ascending order, so the expected lists must be in that order too. Type 0 is
// left out.
std::vector<int32_t> allowedTypes() {
    std::vector<int32_t> types;
    for (int32_t type = 1; type < kInstructionTypeCount; ++type) {
        if (interpreter.rules.allowed[type] != 0) types.push_back(type);
    }
    return types;
}

TEST(DailyRules, WorkedExampleOf27January2001) {
    useRulesOf(2001, 1, 27);
    EXPECT_EQ(interpreter.rules.minNameLength, 14);
    EXPECT_EQ(interpreter.rules.maxNameLength, 63);
    // The range 55 to 98 is '7' to 'b', and 73 is 'I'. With modulus 17 and residue 12, a name with
    // 12 or 29 times 'I' meets the count.
    EXPECT_EQ(interpreter.rules.lowNameChar, 55);
    EXPECT_EQ(interpreter.rules.highNameChar, 98);
    EXPECT_EQ(interpreter.rules.countedChar, 73);
    EXPECT_EQ(interpreter.rules.countModulus, 17);
    EXPECT_EQ(interpreter.rules.countResidue, 12);
    // Checked on its own because allowedTypes does not list it.
    EXPECT_EQ(interpreter.rules.allowed[kInvalid], 1);
    std::vector<int32_t> expected = {
        kGosub,          kStop,    kReturn,   kAdd,  kSub,         kMul,           kDiv,
        kIfThenProvided, kCopy,    kWrite,    kRead, kDeclaration, kWhileDoUnless, kWhileDoProvided,
        kUnlessDo,       kDoWhile, kDoUnless, kNand};
    EXPECT_EQ(allowedTypes(), expected);
}

TEST(DailyRules, NewYearsDayHasEveryRestrictionAtItsSmallest) {
    useRulesOf(2030, 1, 1);
    // Zero is a real limit here and not a missing one, which would be -1.
    EXPECT_EQ(interpreter.rules.minNameLength, 0);
    EXPECT_EQ(interpreter.rules.maxNameLength, 0);
    EXPECT_EQ(interpreter.rules.lowNameChar, 32);
    EXPECT_EQ(interpreter.rules.highNameChar, 64);
    EXPECT_EQ(interpreter.rules.countedChar, 32);
    // Every count leaves 0 modulo 1, so this rule is present but met by all names.
    EXPECT_EQ(interpreter.rules.countModulus, 1);
    EXPECT_EQ(interpreter.rules.countResidue, 0);
    std::vector<int32_t> expected = {kGoto,   kStop, kReturn, kAdd,  kSub,         kMul, kDiv,
                                     kIfThen, kCopy, kWrite,  kRead, kDeclaration, kNand};
    EXPECT_EQ(allowedTypes(), expected);
}

TEST(DailyRules, EveryDayAllowsOneJumpOneDivisionAndAtLeastOneConditional) {
    CalendarDate date;
    dateFromYmd(2026, 1, 1, date);
    // Covers 1 January 2026 to 31 December 2027, two years of 365 days.
    for (int day = 0; day < 730; ++day, date = addDays(date, 1)) {
        startUp(date);
        // A sum of 1 means that one of the two is allowed and the other is not.
        EXPECT_EQ(interpreter.rules.allowed[kGoto] + interpreter.rules.allowed[kGosub], 1);
        EXPECT_EQ(interpreter.rules.allowed[kDiv] + interpreter.rules.allowed[kMod], 1);
        int conditionals = 0;
        for (int32_t type : {kIfThen, kIfThenElse, kIfThenUnless, kIfThenProvided, kWhileDo,
                             kWhileDoUnless, kWhileDoProvided, kUnlessDo, kRepeatUntil,
                             kRepeatUnless, kDoWhile, kDoUntil, kDoUnless, kUntilDo}) {
            conditionals += interpreter.rules.allowed[type];
        }
        EXPECT_GE(conditionals, 1);
        for (int32_t type :
             {kStop, kReturn, kAdd, kSub, kMul, kCopy, kWrite, kRead, kDeclaration, kNand}) {
            EXPECT_EQ(interpreter.rules.allowed[type], 1);
        }
    }
}

TEST(DailyRules, ADayWithoutAnyRestrictionEndsItsReportWithTheHeading) {
    // Search forward for a date whose four deciding draws are all odd.
    CalendarDate date;
    dateFromYmd(2000, 1, 2, date);
    bool found = false;
    for (int day = 0; day < 20000 && !found; ++day, date = addDays(date, 1)) {
        startUp(date);
        // A missing length rule is marked by -1, since 0 is a possible limit; a missing character
        // rule is marked by 0.
        found = interpreter.rules.minNameLength == -1 && interpreter.rules.maxNameLength == -1 &&
                interpreter.rules.lowNameChar == 0 && interpreter.rules.countedChar == 0;
    }
    // The step of the loop has moved the date one day past the match, but the interpreter still
    // holds the rules of the matching day, because startUp was not called again.
    ASSERT_TRUE(found);
    CapturedOutput output;
    interpreter.printDailyReport();
    std::string report = output.take();
    const std::string heading = "RESTRICTIONS ON IDENTIFIERS FOR TODAY:\n";
    // Keeps the subtraction below from wrapping around on a report shorter than the heading.
    ASSERT_GE(report.size(), heading.size());
    EXPECT_EQ(report.substr(report.size() - heading.size()), heading);
}

TEST(DailyRules, NoMinimumAndAMaximumDrawOfZeroMeansNoMaximum) {
    // Scan for both shapes of the maximum rule and check their report lines.
    CalendarDate date;
    dateFromYmd(2000, 1, 2, date);
    bool sawNoMaximum = false, sawEqualBounds = false;
    for (int day = 0; day < 40000 && !(sawNoMaximum && sawEqualBounds);
         ++day, date = addDays(date, 1)) {
        // Replays the first draws of the day with a generator of its own. They must be taken in
        // the same order as the rules take them, since one draw more or less shifts all that
        // follow.
        DayRandom probe;
        probe.seed(date);
        int32_t minimumDraw = probe.next();
        int32_t minimum = -1;
        // An even draw sets a minimum of 0 to 39 and costs a second draw; an odd one leaves -1 for
        // no minimum.
        if (minimumDraw % 2 == 0) minimum = probe.next() % 40;
        int32_t maximumDraw = probe.next();
        if (maximumDraw % 2 != 0) continue;
        // Only days whose maximum draw adds nothing to the minimum are of interest.
        if (probe.next() % 100 != 0) continue;
        startUp(date);
        // With a minimum of 12 the maximum is 12 as well, and the report has both AT LEAST 12 and
        // LESS THAN 12. With no minimum it is -1, which also means no maximum, so that line is
        // missing.
        EXPECT_EQ(interpreter.rules.maxNameLength, minimum);
        CapturedOutput output;
        interpreter.printDailyReport();
        std::string report = output.take();
        if (minimum == -1) {
            sawNoMaximum = true;
            EXPECT_EQ(report.find("LESS THAN"), std::string::npos);
        } else {
            sawEqualBounds = true;
            EXPECT_NE(report.find("AT LEAST " + std::to_string(minimum) + " CHARS"),
                      std::string::npos);
            EXPECT_NE(report.find("LESS THAN " + std::to_string(minimum) + " CHARS"),
                      std::string::npos);
        }
    }
    // Without these two checks the test would pass even if the search had met neither shape.
    EXPECT_TRUE(sawNoMaximum);
    EXPECT_TRUE(sawEqualBounds);
}

}  // namespace
