/*
 * Runs small programs, built from steps with line numbers, through the interpreter and compares
 * what they print with the exact text expected. The row table drives two tests, one run plain and
 * one with a watcher, so a new row is checked both ways along with the return of the run depth to
 * zero. Further tests hand the interpreter type codes with no instruction behind them. The rest
 * leave the interpreter out: they build a line index from a list of line numbers and look up the
 * ordinal that a jump to a line would start from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "interp/line_index.h"
#include "interp_fixture.h"
#include "lang/instruction_type.h"

namespace {

using namespace program_builder;

// A printed number is followed by one space, so writing 1 and then 2 gives "1 2 " and the expected
// texts end in a space.
Step writeInt(Arg operand) { return write(kIntegerData, operand); }
// Lets a row say writeInt(1) for a literal, while writeInt(cell(1)) takes the other overload and
// prints what the cell holds.
Step writeInt(int32_t value) { return writeInt(lit(value)); }

// Printed without a space or line break after it, unlike a number, so the expected text must end
// exactly here.
constexpr char kDivision[] = "HEY, DIVISION BY ZERO IS A VERY BAD IDEA";

struct RunCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts in a name.
    const char* name;
    std::vector<Step> program;
    // Compared as a whole, trailing space included; a failure message counts as output too.
    std::string printed;
};

class Run : public InterpreterTestWithParam<RunCase> {};

TEST_P(Run, PrintsWhatTheProgramWrites) {
    EXPECT_EQ(outputOf(GetParam().program), GetParam().printed);
    // A GOSUB row may end by RETURN, by a failure or by running off the end; whichever way it
    // goes, a depth left above zero would show a run that was entered but not unwound.
    EXPECT_EQ(interpreter.runDepth, 0);
}

// Takes the same rows as the plain test, so watching may change neither the text nor the depth
// left behind.
TEST_P(Run, PrintsTheSameWhenWatched) {
    EXPECT_EQ(watchedOutputOf(GetParam().program), GetParam().printed);
    EXPECT_EQ(interpreter.runDepth, 0);
}

// GOTO goes on after its target, but GOSUB runs the target itself: a GOTO to 30 skips the WRITE at
// 30, while a GOSUB to 3 prints the 3. A GOTO to a missing line starts the current program or
// subroutine over with its cells kept. In MissingLineRestartsProgram cell 1 is printed as 0, 1 and
// 2; once it reaches 3 the condition fails and 7 follows. Arithmetic takes the source first and
// the target second, so kDiv with lit(0) and cell(1) divides cell 1 by zero.
INSTANTIATE_TEST_SUITE_P(
    Rules, Run,
    ::testing::Values(
        RunCase{"EmptyProgram", {}, ""},
        RunCase{"InOrderAndEndsAfterLast", {at(1, writeInt(1)), at(2, writeInt(2))}, "1 2 "},
        RunCase{"GotoContinuesAfterItsTarget",
                {at(10, jump(kGoto, lit(30))), at(20, writeInt(1)), at(30, writeInt(2)),
                 at(40, writeInt(3))},
                "3 "},
        RunCase{"GotoBackwards",
                {at(5, op(kCopy, lit(0), cell(2))), at(10, op(kAdd, lit(1), cell(1))),
                 at(20, writeInt(cell(1))),
                 at(30, when(kIfThen, cmp(cell(1), kLess, lit(3)), jump(kGoto, lit(5)))),
                 at(40, writeInt(9))},
                "1 2 3 9 "},
        RunCase{"GotoToLastInstructionEnds",
                {at(10, writeInt(1)), at(20, jump(kGoto, lit(40))), at(30, writeInt(2)),
                 at(40, writeInt(3))},
                "1 "},
        RunCase{"GotoComputedFromCell",
                {at(10, op(kCopy, lit(40), cell(4))), at(20, jump(kGoto, cell(4))),
                 at(30, writeInt(1)), at(40, writeInt(2)), at(50, writeInt(3))},
                "3 "},
        RunCase{"GotoThroughName",
                {at(10, declare(lit(40), "target")), at(20, jump(kGoto, name("target"))),
                 at(30, writeInt(1)), at(40, writeInt(2)), at(50, writeInt(3))},
                "3 "},
        RunCase{"MissingLineRestartsProgram",
                {at(10, writeInt(cell(1))), at(20, op(kAdd, lit(1), cell(1))),
                 at(30, when(kIfThen, cmp(cell(1), kLess, lit(3)), jump(kGoto, lit(99)))),
                 at(40, writeInt(7))},
                "0 1 2 7 "},
        RunCase{"MissingLineRestartsSubroutine",
                {at(1, jump(kGosub, lit(10))), at(2, writeInt(9)), at(3, stop()),
                 at(10, op(kAdd, lit(1), cell(1))), at(11, writeInt(cell(1))),
                 at(12, when(kIfThen, cmp(cell(1), kLess, lit(3)), jump(kGoto, lit(99)))),
                 at(13, ret())},
                "1 2 3 9 "},
        RunCase{"GotoInConditionalBody",
                {at(10, when(kIfThen, is(lit(1)), jump(kGoto, lit(30)))), at(20, writeInt(1)),
                 at(30, writeInt(2)), at(40, writeInt(3))},
                "3 "},
        RunCase{"GotoInLoopBodyActsAfterTheLoop",
                {at(10, when(kDoUntil, cmp(cell(1), kEqual, lit(0)), jump(kGoto, lit(30)))),
                 at(20, writeInt(1)), at(30, writeInt(2)), at(40, writeInt(3))},
                "3 "},
        RunCase{"SameLineTwiceFindsTheFirst",
                {at(10, jump(kGoto, lit(20))), at(20, writeInt(1)), at(20, writeInt(2)),
                 at(30, writeInt(3))},
                "2 3 "},
        RunCase{"LineOnlyInsideBodyIsNotFound",
                {at(10, when(kIfThen, is(lit(0)), at(50, writeInt(5)))),
                 at(20, op(kAdd, lit(1), cell(1))),
                 at(30, when(kIfThen, cmp(cell(1), kLess, lit(2)), jump(kGoto, lit(50)))),
                 at(40, writeInt(cell(1)))},
                "2 "},
        RunCase{"StopEndsProgram", {at(1, writeInt(1)), at(2, stop()), at(3, writeInt(2))}, "1 "},
        RunCase{"ReturnAtTopLevelEndsProgram",
                {at(1, writeInt(1)), at(2, ret()), at(3, writeInt(2))},
                "1 "},
        RunCase{"StopInBodyDoesNothing",
                {at(1, when(kIfThen, is(lit(1)), stop())), at(2, writeInt(1))},
                "1 "},
        RunCase{"FailureEndsProgram",
                {at(1, writeInt(1)), at(2, op(kDiv, lit(0), cell(1))), at(3, writeInt(2))},
                std::string("1 ") + kDivision},
        RunCase{"InvalidTypeEndsProgram",
                {at(1, writeInt(1)), at(2, plain(kInvalid)), at(3, writeInt(2))},
                "1 "},
        RunCase{"TypeAboveRangeEndsProgram",
                {at(1, writeInt(1)), at(2, plain(29)), at(3, writeInt(2))},
                "1 "},
        RunCase{"GosubNestsAndReturnsAfterItself",
                {at(1, jump(kGosub, lit(10))), at(2, writeInt(2)), at(3, stop()),
                 at(10, writeInt(1)), at(11, ret()), at(12, writeInt(9))},
                "1 2 "},
        RunCase{
            "GosubRunsItsTargetItself",
            {at(1, jump(kGosub, lit(3))), at(2, stop()), at(3, writeInt(3)), at(4, writeInt(4))},
            "3 4 "},
        RunCase{
            "SubroutineRunningOffTheEndReturns",
            {at(1, jump(kGosub, lit(10))), at(2, writeInt(2)), at(3, stop()), at(10, writeInt(1))},
            "1 2 "},
        RunCase{"GosubToMissingLineRunsNothing",
                {at(1, jump(kGosub, lit(99))), at(2, writeInt(2))},
                "2 "},
        RunCase{"GosubInBodyRunsAtOnce",
                {at(1, when(kIfThen, is(lit(1)), jump(kGosub, lit(10)))), at(2, writeInt(2)),
                 at(3, stop()), at(10, writeInt(1)), at(11, ret())},
                "1 2 "},
        RunCase{"FailureEndsOnlyTheSubroutine",
                {at(1, jump(kGosub, lit(10))), at(2, writeInt(2)), at(3, stop()),
                 at(10, writeInt(1)), at(11, op(kMod, lit(0), cell(1))), at(12, writeInt(9))},
                "1 HEY, MODULO ZERO IS A VERY BAD IDEA2 "},
        RunCase{"GotoInSubroutineStaysInIt",
                {at(1, jump(kGosub, lit(10))), at(2, writeInt(2)), at(3, stop()),
                 at(10, jump(kGoto, lit(20))), at(11, writeInt(9)), at(20, writeInt(1)),
                 at(21, writeInt(3))},
                "3 2 "},
        RunCase{"NestedSubroutines",
                {at(1, jump(kGosub, lit(10))), at(2, writeInt(4)), at(3, stop()),
                 at(10, writeInt(1)), at(11, jump(kGosub, lit(20))), at(12, writeInt(3)),
                 at(13, ret()), at(20, writeInt(2)), at(21, ret())},
                "1 2 3 4 "},
        RunCase{"DeclarationInSkippedBodyHasNoEffect",
                {at(1, when(kIfThen, is(lit(0)), declare(cell(5), "x"))),
                 at(2, op(kAdd, lit(1), name("x"))), at(3, writeInt(1))},
                "ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!"},
        RunCase{"DeclarationActsWhenExecuted",
                {at(1, op(kAdd, lit(1), name("x"))), at(2, declare(cell(5), "x"))},
                "ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!"},
        RunCase{"DeclarationInLoopActsEveryPass",
                {at(1, when(kWhileDo, cmp(cell(1), kLess, lit(3)),
                            ifElse(cmp(name("x"), kEqual, cell(1)), op(kAdd, lit(1), cell(1)),
                                   declare(cell(1), "x")))),
                 at(2, writeInt(cell(1)))},
                "3 "}),
    [](const auto& info) { return std::string(info.param.name); });

// Everything outside the known codes does nothing, prints nothing and ends
// the run loop.
class UnknownType : public InterpreterTestWithParam<int32_t> {};

TEST_P(UnknownType, EndsTheRunSilently) {
    // Must exist before the step runs, or there would be nothing to show that the step printed no
    // text.
    CapturedOutput output;
    EXPECT_FALSE(runGoesOnAfter(plain(GetParam())));
    EXPECT_EQ(output.take(), "");
}

// The known codes run from 0, the invalid one, to 28, so 29 is the first past the end; the
// negative codes check the lower side.
INSTANTIATE_TEST_SUITE_P(Codes, UnknownType, ::testing::Values(0, 29, 30, -1, 1000, INT32_MIN));

// The index answers the first top-level instruction of a line, in program
// order, whether the lines fill a plain table or are spread so thinly that
// they are hashed; rows give the line searched and the ordinal found.
struct SearchCase {
    const char* name;
    // Given unscaled; the test multiplies it by the same factor as the indexed lines.
    int32_t line;
    // Position in the list handed to build, counted from 0, or LineIndex::kNone when the line is
    // absent.
    uint32_t ordinal;
};

class LineSearch : public ::testing::TestWithParam<std::tuple<bool, SearchCase>> {};

TEST_P(LineSearch, FindsTheFirstInstructionOfTheLine) {
    auto [spread, row] = GetParam();
    // Spread, the lines are a million apart and the index is hashed.
    int32_t scale = spread ? 1000000 : 1;
    // Deliberately unsorted, with 20 twice: its first place is ordinal 1, and the lowest line, -5,
    // sits at ordinal 4, so an answer by sorted rank would fail.
    std::vector<int32_t> lines = {10, 20, 20, 30, -5, 0};
    // Scaling keeps the order and the duplicate, so the same ordinals hold for both layouts; 30
    // becomes 30000000, well within int32_t.
    for (int32_t& line : lines) line *= scale;
    LineIndex index;
    index.build(lines);
    EXPECT_EQ(index.find(row.line * scale), row.ordinal);
}

// Each row runs once per layout. The lines span -5 to 30, so -6 and 31 probe just outside both
// ends, and 11 falls in a gap between them.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineSearch,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(SearchCase{"First", 10, 0},
                                         SearchCase{"EarlierOfTwo", 20, 1},
                                         SearchCase{"Last", 30, 3}, SearchCase{"Negative", -5, 4},
                                         SearchCase{"Zero", 0, 5},
                                         SearchCase{"Missing", 11, LineIndex::kNone},
                                         SearchCase{"BelowAll", -6, LineIndex::kNone},
                                         SearchCase{"AboveAll", 31, LineIndex::kNone})),
    [](const auto& info) {
        // The prefix keeps names unique, since both layouts share the rows: "First" becomes
        // TableFirst and HashedFirst.
        return std::string(std::get<0>(info.param) ? "Hashed" : "Table") +
               std::get<1>(info.param).name;
    });

TEST(LineIndexOfNothing, FindsNothing) {
    LineIndex index;
    index.build({});
    EXPECT_EQ(index.find(0), LineIndex::kNone);
}

}  // namespace
