/*
 * Checks the configurable rules for names: length, character range, and how often one character
 * occurs modulo a number. The fixture copies a row's rules into the global interpreter, and each
 * row then runs twice. One test calls validateIdentifier directly; the other goes through
 * parseIdentifier, to see that a rejection also leaves the cursor and the target alone. Both
 * compare the printed message, which shows the rule that was tested first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text_node.h"
#include "interp/operand_text.h"
#include "parser/parse_support.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"

using parse_support::cursorOffset;
using parse_support::lineUnchanged;
using parse_support::rowName;
using parse_support::setLine;

namespace {

// The defaults switch the rules off: -1 for a length, 0 for both ends of the range, and 0 for the
// residue. A row therefore names only the rules it is about.
struct Rules {
    int32_t minLength = -1;
    int32_t maxLength = -1;
    int8_t low = 0;
    int8_t high = 0;
    int32_t counted = 0;
    int32_t residue = 0;
    int32_t modulus = 0;
};

struct RuleCase {
    const char* name;
    Rules rules;
    const char* identifier;
    const char* message;  // empty when the name passes
};

class IdentifierRules : public ::testing::TestWithParam<RuleCase> {
protected:
    // GetParam is already valid in SetUp, so the rules can be put in force before either test body
    // runs. They are written after the reset so that the row's values are the ones that count.
    void SetUp() override {
        resetInterpreterState();
        const Rules& rules = GetParam().rules;
        interpreter.rules.minNameLength = rules.minLength;
        interpreter.rules.maxNameLength = rules.maxLength;
        interpreter.rules.lowNameChar = rules.low;
        interpreter.rules.highNameChar = rules.high;
        interpreter.rules.countedChar = rules.counted;
        interpreter.rules.countResidue = rules.residue;
        interpreter.rules.countModulus = rules.modulus;
    }
};

// When a name breaks several rules, one message is expected. The order is length, then range, then
// count.
TEST_P(IdentifierRules, ValidationPrintsTheFirstBrokenRuleOnly) {
    const RuleCase& row = GetParam();
    bool passes = row.message[0] == '\0';
    CapturedOutput output;
    EXPECT_EQ(interpreter.validateIdentifier(row.identifier), passes);
    EXPECT_EQ(output.take(), row.message);
}

TEST_P(IdentifierRules, ARejectedNameLeavesCursorLineAndTargetUntouched) {
    const RuleCase& row = GetParam();
    bool passes = row.message[0] == '\0';
    // The extra word gives the scan a blank to stop at and text behind it, so a cursor that moved
    // on rejection would show.
    setLine(std::string(row.identifier) + " REST");
    OperandText identifier;
    CapturedOutput output;
    EXPECT_EQ(interpreter.parseIdentifier(identifier), passes);
    EXPECT_EQ(output.take(), row.message);
    EXPECT_TRUE(lineUnchanged());
    if (passes) {
        EXPECT_STREQ(identifier.text(), row.identifier);
    } else {
        // A null text, not an empty one, tells the caller that no name was stored.
        EXPECT_EQ(identifier.text(), nullptr);
        EXPECT_EQ(cursorOffset(), 0);
    }
}

constexpr Rules kRange{.low = 'A', .high = 'Z'};
// Requires an odd number of A: AA has 2, and 2 mod 2 is 0, so it fails; AbAA has 3, which leaves
// 1, so it passes.
constexpr Rules kOddA{.counted = 'A', .residue = 1, .modulus = 2};

// The minimum is inclusive but the maximum is exclusive: with a maximum of 8, seven characters
// pass and eight fail. Equal bounds of 3 therefore reject every name, as each is either shorter
// than 3 or not below 3. Byte A7 fails the range 33-122 on either reading, being -89 signed and
// 167 unsigned. For 0x141 only the low byte 0x41, the letter A, is counted; B contains it 0 times
// where 1 is required.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifierRules,
    ::testing::Values(
        RuleCase{"NoRules", {}, "anything", ""},
        RuleCase{"TooShort",
                 {.minLength = 3},
                 "ab",
                 "ERROR, \"ab\" is not a valid name; identifiers must be at least 3 characters "
                 "long."},
        RuleCase{"ExactlyTheMinimum", {.minLength = 3}, "abc", ""},
        RuleCase{"OneBelowTheMaximum", {.maxLength = 8}, "abcdefg", ""},
        RuleCase{"ExactlyTheMaximum",
                 {.maxLength = 8},
                 "abcdefgh",
                 "ERROR, \"abcdefgh\" is not a valid name; identifiers must be at less than 8 "
                 "characters long."},
        RuleCase{"EqualBoundsRejectEveryName",
                 {.minLength = 3, .maxLength = 3},
                 "abc",
                 "ERROR, \"abc\" is not a valid name; identifiers must be at less than 3 "
                 "characters long."},
        RuleCase{"CharacterOutsideTheRange", kRange, "AbC",
                 "ERROR, \"AbC\" is not a valid name; characters must be in ASCII range 65-90."},
        RuleCase{"RangeBoundsAreAllowed", kRange, "AZ", ""},
        RuleCase{"ByteA7IsBelowEveryRange",
                 {.low = 33, .high = 122},
                 "a\xA7",
                 "ERROR, \"a\xA7\" is not a valid name; characters must be in ASCII range "
                 "33-122."},
        RuleCase{"CountBroken", kOddA, "AA",
                 "ERROR, \"AA\" is not a valid name; names must contain 'A' 1 times modulo 2."},
        RuleCase{"CountMet", kOddA, "AbAA", ""},
        RuleCase{"OnlyTheLowByteIsCounted",
                 {.counted = 0x141, .residue = 1, .modulus = 2},
                 "B",
                 "ERROR, \"B\" is not a valid name; names must contain 'A' 1 times modulo 2."},
        RuleCase{"ResidueZeroSwitchesTheCountOff",
                 {.counted = 'A', .residue = 0, .modulus = 2},
                 "A",
                 ""},
        RuleCase{
            "LengthBeforeRangeAndCount",
            {.minLength = 5, .low = 'A', .high = 'Z', .counted = 'Q', .residue = 1, .modulus = 2},
            "ab",
            "ERROR, \"ab\" is not a valid name; identifiers must be at least 5 characters "
            "long."},
        RuleCase{"RangeBeforeCount",
                 {.low = 'A', .high = 'Z', .counted = 'A', .residue = 1, .modulus = 2},
                 "aa",
                 "ERROR, \"aa\" is not a valid name; characters must be in ASCII range 65-90."}),
    rowName<RuleCase>);

}  // namespace
