/*
 * Compares rulesBrokenBy, which lists the name rules that a name breaks, with the interpreter's
 * own validateIdentifier, and then checks its exact messages. useRulesOf puts the rules of one day
 * into the shared interpreter, both sides read them from there, and resetInterpreterState ends
 * each test.
 */
#include "check/name_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/interpreter.h"
#include "support/interpreter_state.h"

namespace {

// The interpreter stops at the first rule a name breaks; the check names
// every one. Both must agree on which names pass, on days with each rule.
TEST(RulesBrokenBy, AgreeWithTheInterpreterOnWhichNamesPass) {
    // On 27 January 2001, for example, 62 times 'I' stays below the limit of 63 but fails the
    // count, since 62 % 17 is 11 and not 12.
    const std::vector<std::string> names = {"x",
                                            "row",
                                            "AAAAAAAAAAAAAA",
                                            std::string(70, 'A'),
                                            "IIIIIIIIIIIIAAAAAAAA",
                                            "7b7b7b7b7b7b7bIIIIIIIIIIII",
                                            "a1",
                                            "\xa7name",
                                            "44444444",
                                            std::string(62, 'I')};
    const int dates[][3] = {{2001, 1, 27}, {2020, 4, 3}, {2026, 12, 22},
                            {2024, 1, 1},  {2020, 4, 5}, {2023, 6, 20}};
    for (const auto& date : dates) {
        useRulesOf(date[0], date[1], date[2]);
        for (const std::string& name : names) {
            CapturedOutput output;
            bool passes = interpreter.validateIdentifier(name.c_str());
            // An empty list means that the name passes. Only pass or fail is compared here, not
            // which rule was broken.
            EXPECT_EQ(rulesBrokenBy(interpreter.rules, name).empty(), passes)
                << date[0] << "-" << date[1] << "-" << date[2] << " " << name;
        }
    }
    resetInterpreterState();
}

TEST(RulesBrokenBy, NamesEveryRuleTheNameBreaks) {
    useRulesOf(2001, 1, 27);  // at least 14, less than 63, '7' .. 'b', 'I' 12 times modulo 17
    std::vector<std::string> broken = rulesBrokenBy(interpreter.rules, "row");
    // The count must hold before the messages are indexed. They come in a fixed order: length,
    // range of characters, counted character.
    ASSERT_EQ(broken.size(), 3u);
    EXPECT_EQ(broken[0], "it must be at least 14 characters long (it has 3)");
    EXPECT_EQ(broken[1],
              "its characters must be in ASCII range 55-98 ('7' .. 'b'), and 'r', "
              "'o', 'w' are not");
    EXPECT_EQ(broken[2], "it must contain 'I' 12 times modulo 17 (it has it 0 times)");
    // 'I' is 73 and so within 55-98, which leaves two broken rules: 70 is not below 63, and 70 %
    // 17 is 2, not 12.
    broken = rulesBrokenBy(interpreter.rules, std::string(70, 'I'));
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0], "it must be less than 63 characters long (it has 70)");
    EXPECT_EQ(broken[1], "it must contain 'I' 12 times modulo 17 (it has it 70 times)");
    resetInterpreterState();
}

}  // namespace
