/*
 * Checks when a conditional directive keeps or skips the text after it, through whole preprocessor
 * runs and through the parser alone. A condition "~X.~Y" is true when neither X nor Y is, and each
 * term is a variable name or a condition in parentheses. A false condition adds a level of
 * skipping, "##." takes one away, and plain text is written only at level zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "prep/cond_node.h"
#include "prep/prep_run.h"
#include "prep/preprocessor.h"

namespace {

// The quote after this runs from the start of the condition, not from where parsing broke off.
const char* kSyntax = "*** ERROR, invalid syntax for conditional compilation statement ";

// "~.~" is true, and each level around it, "~(" inner ").~", negates it.
std::string nestedNegations(int levels) {
    std::string condition = "~.~";
    // Each level adds 5 characters, so 2000 levels with the leading "##" make 10005, which is
    // still read as one line.
    for (int level = 0; level < levels; ++level) condition = "~(" + condition + ").~";
    return condition;
}

struct ValueCase {
    const char* name;
    const char* value;  // none: not set
    bool isTrue;
};

class VariableValue : public ::testing::TestWithParam<ValueCase> {};

// "NOT V" keeps the next line exactly when V is false.
TEST_P(VariableValue, DecidesTheLeaf) {
    const ValueCase& c = GetParam();
    // Skipping drops the A but keeps its line feed, so three lines come out either way.
    expectPreprocessed(PrepCase{c.name,
                                "##~PREP_V.~\nA\n##.\n",
                                c.isTrue ? "\n\n\n" : "\nA\n\n",
                                "",
                                true,
                                {{"PREP_V", c.value}}});
}

// A value is false when unset, when its first character is '0', or when it is exactly "false" in
// any case. Blanks are not skipped, so " 0" is true, and a variable set to the empty text is true
// as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariableValue,
    ::testing::Values(
        ValueCase{"Unset", nullptr, false}, ValueCase{"EmptyText", "", true},
        ValueCase{"Zero", "0", false}, ValueCase{"LeadingZero", "007", false},
        ValueCase{"ZeroThenLetters", "0abc", false}, ValueCase{"FalseLowerCase", "false", false},
        ValueCase{"FalseUpperCase", "FALSE", false}, ValueCase{"FalseMixedCase", "fAlSe", false},
        ValueCase{"FalseWithMore", "FALSE1", true}, ValueCase{"BlankThenZero", " 0", true},
        ValueCase{"One", "1", true}, ValueCase{"No", "no", true}),
    PrepCaseName());

// Names are taken as written: "PREP_A " with its blank is another variable than PREP_A. An empty
// name is false, so "~X.~" reads as NOT X.
class Condition : public ::testing::TestWithParam<PrepCase> {};

// With PREP_X set and PREP_Y unset, the outer condition makes the depth 1 and the true inner one
// leaves it there, so the first "##." shows "b". With both set the depth reaches 2 and needs two
// ends. "##@" ends a section, then tests its own condition; at depth zero it takes nothing away,
// or B would show when PREP_D is "0".
TEST_P(Condition, FollowsTheGrammarAndMovesTheSkipDepth) { expectPreprocessed(GetParam()); }

// In the And case "~A.~A" is NOT A. With both variables set, both terms are false and the whole is
// true. In the Or case the innermost pairs mean "neither", the level above turns that into A OR B,
// and the outermost negates it again, so the line is kept when both are unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, Condition,
    ::testing::Values(
        PrepCase{"OneTermIsNoCondition", "ok\n##~A\n", "ok\n", std::string(kSyntax) + "~A", false},
        PrepCase{"NameInParenthesesIsNoTerm", "##~(A).~B\n", "", std::string(kSyntax) + "~(A).~B",
                 false},
        PrepCase{"UnclosedParenthesis", "x##~A.~(~B.~C\n", "", std::string(kSyntax) + "~A.~(~B.~C",
                 false},
        PrepCase{"BlankBetweenTheTerms", "##~A. ~B\n", "", std::string(kSyntax) + "~A. ~B", false},
        PrepCase{"SectionStartQuotesFromAfterItsDirective", "##@A\n", "",
                 std::string(kSyntax) + "A", false},
        PrepCase{"EmptySecondNameIsFalse",
                 "##~PREP_A.~\nkept\n##.\n",
                 "\nkept\n\n",
                 "",
                 true,
                 {{"PREP_A", nullptr}}},
        PrepCase{"TrailingBlankBelongsToTheName",
                 "##~PREP_A .~PREP_B\nkept\n##.\n",
                 "\nkept\n\n",
                 "",
                 true,
                 {{"PREP_A", "1"}, {"PREP_A ", nullptr}, {"PREP_B", nullptr}}},
        PrepCase{"TwoEmptyNamesAreTrueAndTheStopIsCopied", "##~.~.\n", ".\n"},
        PrepCase{"ClosingParenthesisEndsAName", "##~.~)x\n", ")x\n"},
        PrepCase{"TextAfterATrueCondition",
                 "##~PREP_A.~(~PREP_B.~PREP_C)xyz\n",
                 "xyz\n",
                 "",
                 true,
                 {{"PREP_A", nullptr}, {"PREP_B", "1"}, {"PREP_C", nullptr}}},
        PrepCase{"TextAfterAFalseCondition",
                 "##~PREP_A.~(~PREP_B.~PREP_C)xyz\n",
                 "\n",
                 "",
                 true,
                 {{"PREP_A", nullptr}, {"PREP_B", nullptr}, {"PREP_C", nullptr}}},
        PrepCase{"Or",
                 "##~(~(~PREP_A.~PREP_B).~(~PREP_A.~PREP_B)).~\nboth unset\n##.\n",
                 "\nboth unset\n\n",
                 "",
                 true,
                 {{"PREP_A", nullptr}, {"PREP_B", nullptr}}},
        PrepCase{"And",
                 "##~(~PREP_A.~PREP_A).~(~PREP_B.~PREP_B)\nboth set\n##.\n",
                 "\nboth set\n\n",
                 "",
                 true,
                 {{"PREP_A", "1"}, {"PREP_B", "yes"}}},
        PrepCase{"AndWithOneUnset",
                 "##~(~PREP_A.~PREP_A).~(~PREP_B.~PREP_B)\nboth set\n##.\n",
                 "\n\n\n",
                 "",
                 true,
                 {{"PREP_A", "1"}, {"PREP_B", nullptr}}},
        PrepCase{"SectionStartAtDepthZeroWithATrueCondition", "##@~.~\nA\n", "\nA\n"},
        PrepCase{"ChoiceWithDebugTrue",
                 "##~PREP_D.~\nA\n##@~(~PREP_D.~).~\nB\n##.\n",
                 "\n\n\nB\n\n",
                 "",
                 true,
                 {{"PREP_D", "1"}}},
        PrepCase{"ChoiceWithDebugNotTrue",
                 "##~PREP_D.~\nA\n##@~(~PREP_D.~).~\nB\n##.\n",
                 "\nA\n\n\n\n",
                 "",
                 true,
                 {{"PREP_D", "0"}}},
        PrepCase{"TrueInnerConditionEndsTheOuterSection",
                 "##~PREP_X.~\n##~PREP_Y.~\na\n##.\nb\n##.\n",
                 "\n\n\n\nb\n\n",
                 "",
                 true,
                 {{"PREP_X", "1"}, {"PREP_Y", nullptr}}},
        PrepCase{"FalseInnerConditionNeedsItsOwnEnd",
                 "##~PREP_X.~\n##~PREP_Y.~\na\n##.\nb\n##.\nc\n",
                 "\n\n\n\n\n\nc\n",
                 "",
                 true,
                 {{"PREP_X", "1"}, {"PREP_Y", "1"}}},
        PrepCase{"DeepNestingAnEvenNumberOfTimes", "##" + nestedNegations(2000) + "\nkept\n",
                 "\nkept\n"},
        PrepCase{"DeepNestingAnOddNumberOfTimes", "##" + nestedNegations(1999) + "\nkept\n",
                 "\n\n"},
        PrepCase{"SkippedTextHoldsNoCalls", "##:F y\n##~.~(~.~)F()\n##.F()\n", "\n\ny\n"}),
    PrepCaseName());

// `consumed` covers the condition alone: "~(~A.~B).~(~.~)x" gives 15 and leaves the x. A failure
// gives 0 even when it is found deep inside, so the caller still points at the start.
struct ParseCase {
    const char* name;
    const char* text;
    bool parses;
    size_t consumed;
};

class ParseCondition : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCondition, MovesPastTheConditionOrNotAtAll) {
    const ParseCase& c = GetParam();
    Preprocessor preprocessor;
    std::string line = c.text;
    char* read = line.data();
    CondNode* condition = preprocessor.parseCondExpression(read);
    EXPECT_EQ(condition != nullptr, c.parses);
    EXPECT_EQ(static_cast<size_t>(read - line.data()), c.consumed);
    // Parsing may move the pointer but must leave the characters as they were, also when it fails.
    EXPECT_EQ(line, c.text);
    // The caller owns the tree; after a failed parse the pointer is null and delete does nothing.
    delete condition;
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseCondition,
                         ::testing::Values(ParseCase{"TwoNames", "~A.~B", true, 5},
                                           ParseCase{"StopsAtADot", "~A.~B.x", true, 5},
                                           ParseCase{"StopsAtAParenthesis", "~A.~B)x", true, 5},
                                           ParseCase{"NestedTerms", "~(~A.~B).~(~.~)x", true, 15},
                                           ParseCase{"NoTilde", "A.~B", false, 0},
                                           ParseCase{"NoSecondTerm", "~A", false, 0},
                                           ParseCase{"NoTildeAfterTheDot", "~A.B", false, 0},
                                           ParseCase{"FailureDeepInside", "~(~A.~(B)).~C", false,
                                                     0}),
                         PrepCaseName());

// A '(' opens a nested condition only straight after its '~'. Here a blank comes between, so the
// later '~' and '(' are plain characters and the first name runs up to the '.'.
TEST(ParseCondition, BuildsAnOperatorOverTwoLeavesNamedAsWritten) {
    Preprocessor preprocessor;
    std::string line = "~ A~(.~#B";
    char* read = line.data();
    CondNode* condition = preprocessor.parseCondExpression(read);
    ASSERT_NE(condition, nullptr);
    // This check stops the test, because the casts below need a node with two children.
    ASSERT_EQ(condition->count, 2);
    auto* first = static_cast<CondNode*>(condition->head);
    auto* second = static_cast<CondNode*>(condition->tail);
    EXPECT_EQ(first->count, 0);
    EXPECT_STREQ(first->name.text(), " A~(");
    EXPECT_STREQ(second->name.text(), "#B");
    delete condition;
}

}  // namespace
