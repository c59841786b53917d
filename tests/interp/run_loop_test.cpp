#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interp/line_index.h"
#include "interp_fixture.h"
#include "lang/instruction_type.h"

namespace {

using namespace program_builder;

Step writeInt(Arg operand) { return write(kIntegerData, operand); }
Step writeInt(int32_t value) { return writeInt(lit(value)); }

constexpr char kDivision[] = "HEY, DIVISION BY ZERO IS A VERY BAD IDEA";

struct RunCase {
    const char* name;
    std::vector<Step> program;
    std::string printed;
};

class Run : public InterpreterTestWithParam<RunCase> {};

TEST_P(Run, PrintsWhatTheProgramWrites) {
    EXPECT_EQ(outputOf(GetParam().program), GetParam().printed);
    EXPECT_EQ(interpreter.current, nullptr);
    EXPECT_EQ(interpreter.runDepth, 0);
}

TEST_P(Run, PrintsTheSameThroughTheGeneralHandlersAlone) {
    EXPECT_EQ(generalOutputOf(GetParam().program), GetParam().printed);
    EXPECT_EQ(interpreter.current, nullptr);
    EXPECT_EQ(interpreter.runDepth, 0);
}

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

TEST_P(UnknownType, AnswersFalseSilently) {
    CapturedOutput output;
    Instruction* instruction = build(interpreter.program, plain(GetParam()));
    EXPECT_FALSE(instruction->execute());
    EXPECT_EQ(output.take(), "");
}

INSTANTIATE_TEST_SUITE_P(Codes, UnknownType, ::testing::Values(0, 29, 30, -1, 1000, INT32_MIN));

TEST_F(InterpreterTest, RunFromNoneLeavesCurrentAlone) {
    Instruction* marker = build(interpreter.program, writeInt(1));
    interpreter.current = marker;
    CapturedOutput output;
    interpreter.runFrom(nullptr);
    EXPECT_EQ(interpreter.current, marker);
    EXPECT_EQ(output.take(), "");
}

// A run restores the position it was started from, whatever jumps did.
TEST_F(InterpreterTest, RunFromRestoresCurrent) {
    Instruction* marker = build(interpreter.program, at(1, writeInt(1)));
    Instruction* start = build(interpreter.program, at(2, jump(kGoto, lit(3))));
    build(interpreter.program, at(3, writeInt(3)));
    interpreter.current = marker;
    CapturedOutput output;
    interpreter.runFrom(start);
    EXPECT_EQ(interpreter.current, marker);
    EXPECT_EQ(output.take(), "");
}

// The general handlers alone leave every instruction, bodies too, with the
// dispatch as its step, and build no run table, which would have numbered
// the top-level instructions by their place.
bool runsByDispatchAt(const Instruction& instruction, uint32_t position) {
    const Instruction* body = Instruction::bodyOf(instruction.second);
    return instruction.step == &Instruction::dispatch && instruction.position == position &&
           (body == nullptr || body->step == &Instruction::dispatch);
}

std::vector<Step> countingProgram() {
    return {at(1, op(kAdd, lit(2), cell(1))),
            at(2, when(kWhileDo, cmp(cell(1), kLess, lit(9)), op(kAdd, lit(3), cell(1)))),
            at(3, jump(kGosub, lit(5))), at(4, stop()), at(5, writeInt(cell(1)))};
}

TEST_F(InterpreterTest, GeneralHandlersAloneDecodeNothingAndBuildNoTable) {
    EXPECT_EQ(generalOutputOf(countingProgram()), "11 ");
    for (ListNode* node = interpreter.program.head; node != nullptr; node = node->next) {
        EXPECT_TRUE(runsByDispatchAt(*static_cast<Instruction*>(node), 0));
    }
}

// The check above can fail: an ordinary run of the same program gives the
// ADD, the loop and the GOSUB steps of their own and numbers every
// instruction by its place.
TEST_F(InterpreterTest, AnOrdinaryRunDecodesAndBuildsTheTable) {
    EXPECT_EQ(outputOf(countingProgram()), "11 ");
    uint32_t position = 0;
    for (ListNode* node = interpreter.program.head; node != nullptr; node = node->next) {
        auto* instruction = static_cast<Instruction*>(node);
        EXPECT_EQ(instruction->position, position);
        if (position < 3) {
            EXPECT_NE(instruction->step, &Instruction::dispatch) << position;
        }
        ++position;
    }
}

// The search answers the same with the index runProgram builds and without
// it; rows give the line searched and the position in the program found.
struct SearchCase {
    const char* name;
    Arg line;
    int32_t position;  // in program order, -1 for none
};

class LineSearch : public InterpreterTestWithParam<SearchCase> {
protected:
    void SetUp() override {
        InterpreterTestWithParam<SearchCase>::SetUp();
        setCell(4, 30);
        const int32_t lines[] = {10, 20, 20, 30, -5, 0};
        for (int32_t line : lines) found.push_back(build(interpreter.program, at(line, stop())));
        // Line 50 exists only inside a body.
        build(interpreter.program, at(40, when(kIfThen, is(lit(0)), at(50, stop()))));
    }

    Instruction* expected() const {
        int32_t position = GetParam().position;
        return position < 0 ? nullptr : found[position];
    }

    std::vector<Instruction*> found;
};

TEST_P(LineSearch, WalksTheProgramWithoutIndex) {
    Operand line;
    fill(line, GetParam().line);
    ASSERT_FALSE(lineIndex.isBuilt());
    EXPECT_EQ(interpreter.findInstructionByLine(line), expected());
}

TEST_P(LineSearch, UsesTheIndexOnceBuilt) {
    Operand line;
    fill(line, GetParam().line);
    lineIndex.build(interpreter.program);
    EXPECT_EQ(interpreter.findInstructionByLine(line), expected());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineSearch,
    ::testing::Values(SearchCase{"First", lit(10), 0}, SearchCase{"EarlierOfTwo", lit(20), 1},
                      SearchCase{"FromCell", cell(4), 3}, SearchCase{"Negative", lit(-5), 4},
                      SearchCase{"Zero", lit(0), 5}, SearchCase{"Missing", lit(11), -1},
                      SearchCase{"OnlyInBody", lit(50), -1},
                      SearchCase{"UndeclaredNameIsZero", name("ghost"), 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
