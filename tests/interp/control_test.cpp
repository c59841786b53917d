/*
 * Checks which bodies the conditional and loop forms run, how often, and what they answer
 * afterwards. Each body leaves a trace, mostly by adding to a cell, so the tests read the path
 * taken from cell values, printed text or the name table. Steps are built by ifElse for IF THEN
 * ELSE and by when for the other forms, then run singly or as a small program. The counts rely on
 * cells starting at zero unless a test sets them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "interp/name_table.h"
#include "interp_fixture.h"
#include "lang/instruction_type.h"

namespace {

using namespace program_builder;

// The THEN body adds 1 to CELL 1, the ELSE body adds 10.
struct IfCase {
    const char* name;
    int32_t type;
    int32_t condition;
    // Matters only to the UNLESS and PROVIDED forms; the other rows put 0 here.
    int32_t secondCondition;
    // Tells the paths apart: 1 for the THEN body, 10 for the ELSE body, 0 when neither ran.
    // Running both would give 11.
    int32_t cellAfter;
};

class IfForm : public InterpreterTestWithParam<IfCase> {};

TEST_P(IfForm, RunsTheBodyTheConditionsChoose) {
    const IfCase& c = GetParam();
    // IF THEN ELSE has two bodies and one condition, so it needs its own builder; the other forms
    // have one body and may have a second condition.
    Step step = c.type == kIfThenElse ? ifElse(is(lit(c.condition)), op(kAdd, lit(1), cell(1)),
                                               op(kAdd, lit(10), cell(1)))
                                      : when(c.type, is(lit(c.condition)),
                                             op(kAdd, lit(1), cell(1)), is(lit(c.secondCondition)));
    // The answer is true whether or not a body ran, since a condition that fails is no error.
    EXPECT_TRUE(runGoesOnAfter(step));
    EXPECT_EQ(cells.read(1), c.cellAfter);
}

// Any nonzero literal should hold, which is why ElseTakesThen uses -1. UNLESS runs the body when
// the first condition holds and the second does not; PROVIDED needs both.
INSTANTIATE_TEST_SUITE_P(
    Forms, IfForm,
    ::testing::Values(IfCase{"ThenTrue", kIfThen, 1, 0, 1}, IfCase{"ThenFalse", kIfThen, 0, 0, 0},
                      IfCase{"ElseTakesThen", kIfThenElse, -1, 0, 1},
                      IfCase{"ElseTakesElse", kIfThenElse, 0, 0, 10},
                      IfCase{"UnlessClear", kIfThenUnless, 1, 0, 1},
                      IfCase{"UnlessSet", kIfThenUnless, 1, 1, 0},
                      IfCase{"UnlessConditionFalse", kIfThenUnless, 0, 0, 0},
                      IfCase{"ProvidedSet", kIfThenProvided, 1, 1, 1},
                      IfCase{"ProvidedClear", kIfThenProvided, 1, 0, 0},
                      IfCase{"ProvidedConditionFalse", kIfThenProvided, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The body adds 1 to CELL 2, which starts at `start`; the conditions look at
// CELL 2, so its rise counts the passes.
struct LoopCase {
    const char* name;
    int32_t type;
    // Starting beyond the limit separates loops that test first, with 0 passes, from loops that
    // run the body first, with 1.
    int32_t start;
    Cond condition;
    Cond secondCondition;
    int32_t passes;
};

class Loop : public InterpreterTestWithParam<LoopCase> {};

TEST_P(Loop, RunsTheBodyAsOftenAsItsConditionsSay) {
    const LoopCase& c = GetParam();
    setCell(2, c.start);
    EXPECT_TRUE(
        runGoesOnAfter(when(c.type, c.condition, op(kAdd, lit(1), cell(2)), c.secondCondition)));
    // The start is subtracted because rows begin at different values: from 3 up to 5 is 2 passes.
    EXPECT_EQ(cells.read(2) - c.start, c.passes);
}

// These conditions name CELL 2 rather than hold its value, so a loop sees the body's change at its
// next test.
const Cond kBelowThree = cmp(cell(2), kLess, lit(3));
const Cond kThreeOrMore = cmp(cell(2), kGreaterOrEqual, lit(3));
const Cond kBelowFive = cmp(cell(2), kLess, lit(5));
const Cond kIsTwo = cmp(cell(2), kEqual, lit(2));
const Cond kIsNotThree = cmp(cell(2), kNotEqual, lit(3));
// Fills the second place for forms that have a single condition.
const Cond kUnused = is(lit(0));

// WhileDoUnless from 0 passes at 0 and 1 and stops at 2; from 3 it has gone by that stop and runs
// at 3 and 4 until the first condition fails at 5. REPEAT UNTIL, DO UNTIL and DO WHILE test after
// the body, so starting at 5 still gives one pass. REPEAT UNLESS and DO UNLESS test before it,
// although the condition is written last, and give none.
INSTANTIATE_TEST_SUITE_P(
    Forms, Loop,
    ::testing::Values(
        LoopCase{"WhileDo", kWhileDo, 0, kBelowThree, kUnused, 3},
        LoopCase{"WhileDoNoPass", kWhileDo, 5, kBelowThree, kUnused, 0},
        LoopCase{"WhileDoUnlessStopsAtUnless", kWhileDoUnless, 0, kBelowFive, kIsTwo, 2},
        LoopCase{"WhileDoUnlessStopsAtCondition", kWhileDoUnless, 3, kBelowFive, kIsTwo, 2},
        LoopCase{"WhileDoUnlessNoPass", kWhileDoUnless, 2, kBelowFive, kIsTwo, 0},
        LoopCase{"WhileDoProvidedStopsAtProvided", kWhileDoProvided, 0, kBelowFive, kIsNotThree, 3},
        LoopCase{"WhileDoProvidedStopsAtCondition", kWhileDoProvided, 4, kBelowFive, kIsNotThree,
                 1},
        LoopCase{"WhileDoProvidedNoPass", kWhileDoProvided, 3, kBelowFive, kIsNotThree, 0},
        LoopCase{"UnlessDo", kUnlessDo, 0, kThreeOrMore, kUnused, 3},
        LoopCase{"UnlessDoNoPass", kUnlessDo, 4, kThreeOrMore, kUnused, 0},
        LoopCase{"UntilDo", kUntilDo, 0, kThreeOrMore, kUnused, 3},
        LoopCase{"UntilDoNoPass", kUntilDo, 4, kThreeOrMore, kUnused, 0},
        LoopCase{"RepeatUntil", kRepeatUntil, 0, kThreeOrMore, kUnused, 3},
        LoopCase{"RepeatUntilRunsOnce", kRepeatUntil, 5, kThreeOrMore, kUnused, 1},
        LoopCase{"DoUntil", kDoUntil, 0, kThreeOrMore, kUnused, 3},
        LoopCase{"DoUntilRunsOnce", kDoUntil, 5, kThreeOrMore, kUnused, 1},
        LoopCase{"RepeatUnless", kRepeatUnless, 0, kThreeOrMore, kUnused, 3},
        LoopCase{"RepeatUnlessNoPass", kRepeatUnless, 5, kThreeOrMore, kUnused, 0},
        LoopCase{"DoUnless", kDoUnless, 0, kThreeOrMore, kUnused, 3},
        LoopCase{"DoUnlessNoPass", kDoUnless, 5, kThreeOrMore, kUnused, 0},
        LoopCase{"DoWhile", kDoWhile, 0, kBelowThree, kUnused, 3},
        LoopCase{"DoWhileRunsOnce", kDoWhile, 5, kBelowThree, kUnused, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second condition is tested only when the first one holds; a test of
// it would look its name up and so leave an entry behind.
class SecondCondition : public InterpreterTestWithParam<int32_t> {};

// The name is undeclared and serves only as a tripwire: the table stays empty as long as the
// second condition is left alone. CELL 1 staying 0 shows that the body did not run either.
TEST_P(SecondCondition, IsNotTestedWhenTheFirstFails) {
    EXPECT_TRUE(
        runGoesOnAfter(when(GetParam(), is(lit(0)), op(kAdd, lit(1), cell(1)), is(name("probe")))));
    EXPECT_EQ(nameTable.count, 0);
    EXPECT_EQ(cells.read(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, SecondCondition,
                         ::testing::Values(kIfThenUnless, kIfThenProvided, kWhileDoUnless,
                                           kWhileDoProvided));

// A body's answer is dropped: STOP, RETURN and failures inside a body leave
// the enclosing instruction answering true.
struct BodyCase {
    const char* name;
    Step body;
    // What a single run of the body prints; a failure's message still appears even though its
    // answer is dropped.
    const char* printed;
};

class IgnoredBody : public InterpreterTestWithParam<BodyCase> {};

TEST_P(IgnoredBody, LeavesTheConditionalAnsweringTrue) {
    CapturedOutput output;
    EXPECT_TRUE(runGoesOnAfter(when(kIfThen, is(lit(1)), GetParam().body)));
    // The condition already holds, so REPEAT UNTIL ends after its one certain pass. Each of the
    // two forms thus runs the body once, and the text is expected twice.
    EXPECT_TRUE(runGoesOnAfter(when(kRepeatUntil, is(lit(1)), GetParam().body)));
    EXPECT_EQ(output.take(), std::string(GetParam().printed) + GetParam().printed);
}

// The bodies cover both ways of answering other than true: ending the run or subroutine, and
// failing with or without a message.
INSTANTIATE_TEST_SUITE_P(
    Answers, IgnoredBody,
    ::testing::Values(BodyCase{"Stop", stop(), ""}, BodyCase{"Return", ret(), ""},
                      BodyCase{"DivisionByZero", op(kDiv, lit(0), cell(1)),
                               "HEY, DIVISION BY ZERO IS A VERY BAD IDEA"},
                      BodyCase{"NoTarget", op(kAdd, lit(1), lit(2)),
                               "ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!"},
                      BodyCase{"InvalidType", plain(kInvalid), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Bodies nest: the ELSE body of a conditional inside a conditional is a loop.
TEST_F(InterpreterTest, NestedBodiesRunInside) {
    // The condition is 0, so the loop in the ELSE body runs and raises CELL 1 from 0 to 2. Had the
    // THEN body run instead, the output would be "1 0 ".
    Step inner = ifElse(is(lit(0)), write(kIntegerData, lit(1)),
                        when(kWhileDo, cmp(cell(1), kLess, lit(2)), op(kAdd, lit(1), cell(1))));
    EXPECT_EQ(outputOf({when(kIfThen, is(lit(1)), inner), write(kIntegerData, cell(1))}), "2 ");
}

}  // namespace
