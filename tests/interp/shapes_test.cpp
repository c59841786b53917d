#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "interp_fixture.h"
#include "lang/instruction_type.h"

// Whole programs whose instructions take the shapes on cells and the counting
// loop, besides the general entries: every relation,
// each kind of operand on each side, and names that change while a loop
// runs, which a shape must see at once.
namespace {

using namespace program_builder;

Step writeInt(Arg operand) { return write(kIntegerData, operand); }

struct ShapeCase {
    const char* name;
    std::vector<Step> program;
    std::string printed;
};

class Shape : public InterpreterTestWithParam<ShapeCase> {};

TEST_P(Shape, PrintsWhatTheProgramWrites) {
    EXPECT_EQ(outputOf(GetParam().program), GetParam().printed);
}

// The watched loop runs a counting loop pass by pass and a run of
// characters one by one, and must come to the same.
TEST_P(Shape, PrintsTheSameWhenWatched) {
    EXPECT_EQ(watchedOutputOf(GetParam().program), GetParam().printed);
}

// Jumps over the WRITE of 0 when `left relation right` holds.
std::vector<Step> jumpsWhen(Arg left, int32_t relation, Arg right) {
    return {at(1, op(kCopy, lit(5), cell(1))), at(2, op(kCopy, lit(7), cell(2))),
            at(3, when(kIfThen, cmp(left, relation, right), jump(kGoto, lit(4)))),
            at(4, writeInt(lit(0))), at(5, writeInt(lit(1)))};
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Shape,
    ::testing::Values(
        ShapeCase{"LessLiteralHolds", jumpsWhen(cell(1), kLess, lit(7)), "1 "},
        ShapeCase{"GreaterCellFails", jumpsWhen(cell(1), kGreater, cell(2)), "0 1 "},
        ShapeCase{"EqualLiteralHolds", jumpsWhen(cell(1), kEqual, lit(5)), "1 "},
        ShapeCase{"NotEqualCellHolds", jumpsWhen(cell(2), kNotEqual, cell(1)), "1 "},
        ShapeCase{"LessOrEqualLiteralAtEquality", jumpsWhen(lit(7), kLessOrEqual, cell(2)), "1 "},
        ShapeCase{"GreaterOrEqualIndirectFails",
                  jumpsWhen(cellIndirect(3), kGreaterOrEqual, lit(1)), "0 1 "},
        ShapeCase{"JumpToMissingLineRestarts",
                  {at(10, op(kAdd, lit(1), cell(1))),
                   at(20, when(kIfThen, cmp(cell(1), kLess, lit(3)), jump(kGoto, lit(99)))),
                   at(30, writeInt(cell(1)))},
                  "3 "},
        ShapeCase{"ArithmeticWrapsThroughIndirectTarget",
                  {at(1, op(kCopy, lit(9), cell(1))), at(2, op(kCopy, lit(INT32_MAX), cell(9))),
                   at(3, op(kAdd, lit(1), cellIndirect(1))), at(4, writeInt(cell(9))),
                   at(5, op(kMul, cell(1), cellIndirect(1))), at(6, writeInt(cell(9))),
                   at(7, op(kSub, cell(1), cell(9))), at(8, writeInt(cell(9)))},
                  "-2147483648 -2147483648 2147483639 "},
        ShapeCase{"CopyToNameFollowsItsLatestDeclaration",
                  {at(1, declare(cell(1), "slot")), at(2, op(kCopy, lit(4), name("slot"))),
                   at(3, declare(cell(2), "slot")), at(4, op(kCopy, cell(1), name("slot"))),
                   at(5, op(kAdd, lit(1), name("slot"))), at(6, writeInt(cell(1))),
                   at(7, writeInt(cell(2)))},
                  "4 5 "},
        ShapeCase{
            "WhileSeesANameRedeclaredInItsBody",
            {at(1, declare(lit(3), "limit")),
             at(2, when(kWhileDo, cmp(cell(1), kLess, name("limit")), declare(lit(0), "limit"))),
             at(3, writeInt(cell(1)))},
            "0 "},
        ShapeCase{"WhileCountsThroughAChainOfNames",
                  {at(1, declare(cell(1), "third")), at(2, declare(name("third"), "second")),
                   at(3, declare(name("second"), "first")),
                   at(4, when(kWhileDo, cmp(name("first"), kLess, lit(4)),
                              op(kAdd, lit(1), name("first")))),
                   at(5, writeInt(cell(1)))},
                  "4 "},
        // The counting loop: a cell against a number, a number into a cell.
        ShapeCase{"CountingLoopAddsUpToItsLimit",
                  {at(1, when(kWhileDo, cmp(cell(1), kLess, lit(10)), op(kAdd, lit(3), cell(1)))),
                   at(2, writeInt(cell(1)))},
                  "12 "},
        ShapeCase{
            "CountingLoopSubtractsIntoANegativeCell",
            {at(1, when(kWhileDo, cmp(cell(1), kGreater, lit(-10)), op(kSub, lit(4), cell(1)))),
             at(2, writeInt(cell(1)))},
            "-12 "},
        ShapeCase{"CountingLoopMultipliesAndWraps",
                  {at(1, op(kCopy, lit(3), cell(1))),
                   at(2, when(kWhileDo, cmp(cell(1), kGreaterOrEqual, lit(1)),
                              op(kMul, lit(65536), cell(1)))),
                   at(3, writeInt(cell(1)))},
                  "0 "},
        ShapeCase{"CountingLoopOnACellOfAnotherPage",
                  {at(1, op(kCopy, lit(-3), cell(5000000))),
                   at(2, when(kWhileDo, cmp(cell(5000000), kNotEqual, lit(0)),
                              op(kAdd, lit(1), cell(5000000)))),
                   at(3, writeInt(cell(5000000)))},
                  "0 "},
        ShapeCase{"CountingLoopThatNeverRuns",
                  {at(1, when(kWhileDo, cmp(cell(1), kEqual, lit(1)), op(kAdd, lit(1), cell(1)))),
                   at(2, writeInt(cell(1)))},
                  "0 "},
        ShapeCase{
            "CountingLoopEndsOnAnotherCell",
            {at(1, op(kCopy, lit(4), cell(7))),
             at(2, when(kWhileDo, cmp(cell(7), kLessOrEqual, lit(3)), op(kAdd, lit(1), cell(8)))),
             at(3, writeInt(cell(8)))},
            "0 "},
        ShapeCase{"CountingLoopThroughNamesForCells",
                  {at(1, declare(cell(1), "counter")), at(2, declare(name("counter"), "alias")),
                   at(3, when(kWhileDo, cmp(name("alias"), kLess, lit(5)),
                              op(kAdd, lit(2), name("counter")))),
                   at(4, writeInt(cell(1)))},
                  "6 "},
        // The target moves on once the body writes the cell that numbers it.
        ShapeCase{
            "CountingLoopIntoANameThroughAnIndirectCell",
            {at(1, op(kCopy, lit(5), cell(5))), at(2, declare(cellIndirect(5), "slot")),
             at(3, when(kWhileDo, cmp(cell(6), kLess, lit(2)), op(kAdd, lit(1), name("slot")))),
             at(4, writeInt(cell(5))), at(5, writeInt(cell(6)))},
            "6 2 "},
        ShapeCase{
            "CountingLoopTestsANameThroughAnIndirectCell",
            {at(1, op(kCopy, lit(7), cell(5))), at(2, declare(cellIndirect(5), "tested")),
             at(3, when(kWhileDo, cmp(name("tested"), kLess, lit(3)), op(kAdd, lit(1), cell(7)))),
             at(4, writeInt(cell(7)))},
            "3 "},
        ShapeCase{"WriteCharFromEachKind",
                  {at(1, op(kCopy, lit(66), cell(1))), at(2, declare(cell(1), "letter")),
                   at(3, write(kCharData, lit(321))), at(4, write(kCharData, cell(1))),
                   at(5, write(kCharData, name("letter")))},
                  "ABB"},
        ShapeCase{"RunOfCharsEnteredInItsMiddle",
                  {at(1, write(kCharData, lit(65))), at(2, write(kCharData, lit(66))),
                   at(3, write(kCharData, lit(67))), at(4, write(kCharData, lit(68))),
                   at(5, op(kAdd, lit(1), cell(1))),
                   at(6, when(kIfThen, cmp(cell(1), kLess, lit(2)), jump(kGoto, lit(2)))),
                   at(7, write(kCharData, cell(1)))},
                  "ABCDCD\x02"},
        ShapeCase{"GosubToLiteralLine",
                  {at(1, jump(kGosub, lit(10))), at(2, jump(kGosub, lit(10))), at(3, stop()),
                   at(10, op(kAdd, lit(1), cell(1))), at(11, writeInt(cell(1))), at(12, ret())},
                  "1 2 "}),
    [](const auto& info) { return std::string(info.param.name); });

// A watcher is told of every test and every pass of a counting loop, which
// the plain loop runs whole.
TEST_F(InterpreterTest, WatchedCountingLoopGoesPassByPass) {
    long begun = 0;
    EXPECT_EQ(
        watchedOutputOf({when(kWhileDo, cmp(cell(1), kLess, lit(3)), op(kAdd, lit(1), cell(1))),
                         writeInt(cell(1))},
                        &begun),
        "3 ");
    // Four tests, three passes and the WRITE.
    EXPECT_EQ(begun, 8);
}

// Far more characters than one pass of a run writes, entered once at the
// start and once by a jump to the middle of a pass.
TEST_F(InterpreterTest, LongRunOfCharactersPrintsEveryOneInOrder) {
    constexpr int32_t kCount = 150;
    std::vector<Step> program;
    std::string expected;
    for (int32_t line = 1; line <= kCount; ++line) {
        char letter = static_cast<char>('a' + line % 26);
        program.push_back(at(line, write(kCharData, lit(letter))));
        expected += letter;
    }
    std::string afterTheJump = expected.substr(100);
    program.push_back(at(200, op(kAdd, lit(1), cell(1))));
    program.push_back(at(201, when(kIfThen, cmp(cell(1), kLess, lit(2)), jump(kGoto, lit(100)))));
    EXPECT_EQ(outputOf(program), expected + afterTheJump);
}

// Every test agrees with its relation, whatever shape it takes: each
// relation and an unknown code, each kind of side (the shapes take cells
// and cell INDIRECTs against numbers and cells; names, and numbers on the
// left, take the general test), and each way a test is made: a jump on a
// condition, and tests that let a body run when the condition holds and
// when it fails, before the body and after it. The masks of a relation
// and of its opposite are each other's complements, so between them these
// reach every shape. Every loop is bounded by a count of its passes, so
// that a wrong test fails the test instead of running on.
enum class Side { Cell, Indirect, Number, Name };

struct Sides {
    Side left;
    Side right;
};

class EveryTest : public InterpreterTestWithParam<std::tuple<int32_t, Sides, int32_t, int32_t>> {
protected:
    // Cell 1 holds the left value, cell 2 the right one; cell 3 numbers
    // cell 1 and cell 4 cell 2; l and r are names for cells 1 and 2.
    static std::vector<Step> withSides(int32_t left, int32_t right, std::vector<Step> program) {
        std::vector<Step> steps = {op(kCopy, lit(left), cell(1)), op(kCopy, lit(right), cell(2)),
                                   op(kCopy, lit(1), cell(3)),    op(kCopy, lit(2), cell(4)),
                                   declare(cell(1), "l"),         declare(cell(2), "r")};
        steps.insert(steps.end(), program.begin(), program.end());
        return steps;
    }
    static Arg side(Side kind, int32_t number, int32_t value) {
        switch (kind) {
            case Side::Cell:
                return cell(number);
            case Side::Indirect:
                return cellIndirect(number + 2);
            case Side::Number:
                return lit(value);
            default:
                return name(number == 1 ? "l" : "r");
        }
    }
    std::string printed(int32_t left, int32_t right, std::vector<Step> program) {
        std::string output = outputOf(withSides(left, right, std::move(program)));
        resetInterpreterState();
        return output;
    }
};

// What each relation code says, told here afresh for the tests to hold the
// loop to.
bool expectedToHold(int32_t left, int32_t relation, int32_t right) {
    switch (relation) {
        case kGreater:
            return left > right;
        case kLess:
            return left < right;
        case kEqual:
            return left == right;
        case kNotEqual:
            return left != right;
        case kLessOrEqual:
            return left <= right;
        case kGreaterOrEqual:
            return left >= right;
        default:
            return false;
    }
}

TEST_P(EveryTest, AgreesWithItsRelation) {
    auto [relation, sides, left, right] = GetParam();
    bool holds = expectedToHold(left, relation, right);
    Cond condition = cmp(side(sides.left, 1, left), relation, side(sides.right, 2, right));
    const Cond kBelowThree = cmp(cell(9), kLess, lit(3));

    EXPECT_EQ(printed(left, right,
                      {at(1, when(kIfThen, condition, jump(kGoto, lit(2)))),
                       at(2, writeInt(lit(0))), at(3, writeInt(lit(1)))}),
              holds ? "1 " : "0 1 ")
        << "IF ... THEN GOTO";
    EXPECT_EQ(printed(left, right, {ifElse(condition, writeInt(lit(1)), writeInt(lit(0)))}),
              holds ? "1 " : "0 ")
        << "IF ... THEN ... ELSE";
    EXPECT_EQ(printed(left, right,
                      {when(kWhileDoProvided, kBelowThree, op(kAdd, lit(1), cell(9)), condition),
                       writeInt(cell(9))}),
              holds ? "3 " : "0 ")
        << "WHILE ... PROVIDED";
    EXPECT_EQ(printed(left, right,
                      {when(kWhileDoUnless, kBelowThree, op(kAdd, lit(1), cell(9)), condition),
                       writeInt(cell(9))}),
              holds ? "0 " : "3 ")
        << "WHILE ... UNLESS";
}

INSTANTIATE_TEST_SUITE_P(
    Relations, EveryTest,
    ::testing::Combine(
        ::testing::Values(0, kGreater, kLess, kEqual, kNotEqual, kLessOrEqual, kGreaterOrEqual, 7),
        ::testing::Values(Sides{Side::Cell, Side::Number}, Sides{Side::Cell, Side::Cell},
                          Sides{Side::Indirect, Side::Number}, Sides{Side::Indirect, Side::Cell},
                          Sides{Side::Name, Side::Number}, Sides{Side::Number, Side::Indirect},
                          Sides{Side::Cell, Side::Name}),
        ::testing::Values(-1, 4), ::testing::Values(-1, 4)));

}  // namespace
