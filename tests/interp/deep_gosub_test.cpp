#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/stack_guard.h"
#include "interp_fixture.h"
#include "lang/instruction_type.h"

namespace {

using namespace program_builder;

constexpr char kTooDeep[] = "ERROR, SUBROUTINES NESTED TOO DEEPLY";
constexpr int32_t kDeepest = 1000000;

void runProgramOnThisStack(void*) { interpreter.runProgram(); }

// A subroutine that counts its level in CELL 1, calls itself until CELL 1
// reaches `levels`, and counts in CELL 2 the levels that went on after their
// own GOSUB.
std::vector<Step> recursion(bool gosubInBody, int32_t levels) {
    std::vector<Step> program = {at(1, jump(kGosub, lit(10))), at(2, stop()),
                                 at(10, op(kAdd, lit(1), cell(1)))};
    if (gosubInBody) {
        program.push_back(
            at(11, when(kIfThen, cmp(cell(1), kLess, lit(levels)), jump(kGosub, lit(10)))));
        program.push_back(at(12, op(kAdd, lit(1), cell(2))));
        program.push_back(at(13, ret()));
    } else {
        program.push_back(at(
            11, when(kIfThen, cmp(cell(1), kGreaterOrEqual, lit(levels)), jump(kGoto, lit(12)))));
        program.push_back(at(12, jump(kGosub, lit(10))));
        program.push_back(at(13, op(kAdd, lit(1), cell(2))));
        program.push_back(at(14, ret()));
    }
    return program;
}

struct DepthCase {
    const char* name;
    bool gosubInBody;
    int32_t levels;
    int32_t levelsGoingOn;
    const char* printed;
};

class DeepGosub : public InterpreterTestWithParam<DepthCase> {};

TEST_P(DeepGosub, NestsToTheBoundAndNoFurther) {
    const DepthCase& c = GetParam();
    buildProgram(recursion(c.gosubInBody, c.levels));
    CapturedOutput output;
    stack_guard::runOnLargeStack(runProgramOnThisStack, nullptr);
    EXPECT_EQ(output.take(), c.printed);
    EXPECT_EQ(cells.read(1), c.levels > kDeepest ? kDeepest : c.levels);
    EXPECT_EQ(cells.read(2), c.levelsGoingOn);
    EXPECT_EQ(interpreter.runDepth, 0);
}

// Past the bound the refused GOSUB answers false: executed by the run loop
// that ends the deepest level before it counts; inside a body the answer is
// dropped and the deepest level goes on.
INSTANTIATE_TEST_SUITE_P(
    Bound, DeepGosub,
    ::testing::Values(DepthCase{"RunLoopAtBound", false, kDeepest, kDeepest, ""},
                      DepthCase{"RunLoopPastBound", false, kDeepest + 1, kDeepest - 1, kTooDeep},
                      DepthCase{"BodyAtBound", true, kDeepest, kDeepest, ""},
                      DepthCase{"BodyPastBound", true, kDeepest + 1, kDeepest, kTooDeep}),
    [](const auto& info) { return std::string(info.param.name); });

// When the stack itself runs short, every GOSUB is refused with the same
// message as past the bound, a GOSUB in a body as well.
class NoStackRoom : public InterpreterTestWithParam<const char*> {
protected:
    void SetUp() override {
        InterpreterTestWithParam<const char*>::SetUp();
        savedLimit = stack_guard::lowestSafeAddress;
        stack_guard::lowestSafeAddress = UINTPTR_MAX;
    }
    void TearDown() override {
        stack_guard::lowestSafeAddress = savedLimit;
        InterpreterTestWithParam<const char*>::TearDown();
    }
    uintptr_t savedLimit = 0;
};

TEST_F(NoStackRoom, GosubIsRefused) {
    EXPECT_EQ(outputOf({at(1, jump(kGosub, lit(10))), at(2, write(kIntegerData, lit(2))),
                        at(10, write(kIntegerData, lit(1)))}),
              kTooDeep);
    EXPECT_EQ(interpreter.runDepth, 0);
}

TEST_F(NoStackRoom, GosubInABodyIsRefusedAndTheRunGoesOn) {
    EXPECT_EQ(outputOf({at(1, when(kIfThen, is(lit(1)), jump(kGosub, lit(10)))),
                        at(2, write(kIntegerData, lit(2))), at(3, stop()),
                        at(10, write(kIntegerData, lit(1)))}),
              std::string(kTooDeep) + "2 ");
    EXPECT_EQ(interpreter.runDepth, 0);
}

// A body is entries of the loop it runs in, and nests nothing: it runs
// however short the stack is.
TEST_F(NoStackRoom, BodiesRunAllTheSame) {
    EXPECT_EQ(outputOf({at(1, when(kIfThen, is(lit(1)), write(kIntegerData, lit(1)))),
                        at(2, write(kIntegerData, lit(2)))}),
              "1 2 ");
}

// A GOSUB to a line nobody has nests nothing, so it is never refused.
TEST_F(NoStackRoom, GosubToMissingLineIsNoNesting) {
    EXPECT_EQ(outputOf({at(1, jump(kGosub, lit(99))), at(2, write(kIntegerData, lit(2)))}), "2 ");
}

}  // namespace
