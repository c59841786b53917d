#include <gtest/gtest.h>

#include <string>

#include "day/name_space.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"

namespace {

struct Rules {
    int32_t minLength = -1;
    int32_t maxLength = -1;
    int8_t low = 0;
    int8_t high = 0;
    int32_t counted = 0;
    int32_t residue = 0;
    int32_t modulus = 0;
};

void useRules(const Rules& rules) {
    resetInterpreterState();
    interpreter.rules.minNameLength = rules.minLength;
    interpreter.rules.maxNameLength = rules.maxLength;
    interpreter.rules.lowNameChar = rules.low;
    interpreter.rules.highNameChar = rules.high;
    interpreter.rules.countedChar = rules.counted;
    interpreter.rules.countResidue = rules.residue;
    interpreter.rules.countModulus = rules.modulus;
}

// The plainest name the space allows: the counted byte as often as the rule
// wants it, then the first other allowed byte up to the shortest length.
std::string plainestName(const NameSpace& space) {
    std::string name;
    if (space.counting) name.assign(space.residue, static_cast<char>(space.counted));
    char filler = space.characters[0] == static_cast<char>(space.counted) && space.counting
                      ? space.characters[1]
                      : space.characters[0];
    while (name.size() < static_cast<size_t>(space.shortest)) name.push_back(filler);
    return name;
}

bool validatesQuietly(const std::string& name) {
    CapturedOutput output;
    return interpreter.validateIdentifier(name.c_str());
}

struct ReasonCase {
    const char* name;
    Rules rules;
    const char* reason;  // empty when some name passes
};

class NoNameReasons : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(NoNameReasons, AnswerTheReasonOrNone) {
    useRules(GetParam().rules);
    EXPECT_EQ(whyNoNamePasses(interpreter.rules), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    NameSpace, NoNameReasons,
    ::testing::Values(
        ReasonCase{"NoRules", {}, ""},
        ReasonCase{"MaximumZero",
                   {0, 0, 32, 64, 32, 0, 1},
                   "names must be less than 0 characters long, and every name has one at least"},
        ReasonCase{"MaximumOneWithoutMinimum",
                   {-1, 1},
                   "names must be less than 1 characters long, and every name has one at least"},
        ReasonCase{"MaximumTwoLetsOneCharacterThrough", {-1, 2}, ""},
        ReasonCase{"MinimumEqualsMaximum",
                   {3, 3},
                   "names must be at least 3 and less than 3 characters long"},
        ReasonCase{"CountedByteNoIdentifierCharacter",
                   {-1, -1, 0, 0, 32, 5, 7},
                   "the counted character ' ' (32) is no identifier character and must be used 5 "
                   "times modulo 7"},
        ReasonCase{"CountedByteOutsideTheRange",
                   {-1, -1, 52, 87, 120, 26, 48},
                   "the counted character 'x' (120) lies outside the range 52 .. 87 and must be "
                   "used 26 times modulo 48"},
        ReasonCase{"CountedByteOutsideTheRangeButResidueZero", {-1, -1, 52, 87, 120, 0, 48}, ""},
        ReasonCase{"MoreUsesThanLengthAllows",
                   {-1, 5, 0, 0, 65, 5, 9},
                   "names must be less than 5 characters long but use 'A' (65) 5 times modulo 9"},
        ReasonCase{"UsesJustFitTheLength", {-1, 6, 0, 0, 65, 5, 9}, ""},
        ReasonCase{"TwentySeventhOfJanuary2001", {14, 63, 55, 98, 73, 12, 17}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Over ten years of real days, the answer agrees with the parser's own rules:
// where a reason is given no plain name passes, and where none is given the
// plainest name of the space does.
TEST(NameSpace, AgreesWithTheParserOnEveryDayOfTenYears) {
    int daysWithoutNames = 0;
    for (int year = 2025; year < 2035; ++year) {
        CalendarDate date;
        ASSERT_TRUE(dateFromYmd(year, 1, 1, date));
        for (int day = 0; day < 365; ++day) {
            CalendarDate today = addDays(date, day);
            resetInterpreterState();
            useRulesOf(today.yearsSince1900 + 1900, today.month, today.dayOfMonth);
            std::string reason = whyNoNamePasses(interpreter.rules);
            NameSpace space = nameSpaceOf(interpreter.rules);
            if (reason.empty()) {
                EXPECT_TRUE(validatesQuietly(plainestName(space)))
                    << today.yearsSince1900 + 1900 << "-" << today.month << "-" << today.dayOfMonth;
            } else {
                ++daysWithoutNames;
                EXPECT_NE(reason.back(), '.');
                // A counted byte that cannot stand in a name would pass here,
                // since validation alone does not read identifier characters.
                if (!space.counting || space.countedUsable) {
                    EXPECT_FALSE(validatesQuietly(plainestName(space))) << reason;
                }
            }
        }
    }
    // Every first of January is such a day, and so are some others.
    EXPECT_GE(daysWithoutNames, 10);
}

}  // namespace
