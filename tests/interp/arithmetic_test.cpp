/*
 * Checks what the arithmetic instructions, NAND and COPY leave in the cells, what they print and
 * whether the run goes on after them. Table rows supply operands or ready-made steps; a test body
 * sets the cells, runs the step and compares the cells and the exact output. Success prints
 * nothing, while a failure prints one message and leaves the cells as they were. Cells and the
 * name table belong to the shared interpreter, so values are set before the run, and a cell that
 * was not set is expected to read zero.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "interp/name_table.h"
#include "interp_fixture.h"
#include "lang/instruction_type.h"

namespace {

using namespace program_builder;

// ADD, SUB, MUL, DIV, MOD and COPY share this text, while NAND and READ have their own. The tests
// compare the whole output, so the punctuation counts and no newline may follow.
constexpr char kArithmeticTarget[] =
    "ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kNandTarget[] = "ERROR, NAND INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kDivision[] = "HEY, DIVISION BY ZERO IS A VERY BAD IDEA";
constexpr char kModulo[] = "HEY, MODULO ZERO IS A VERY BAD IDEA";

// One instruction on CELL 1 (holding `before`) with `source` as a literal.
struct CombineCase {
    const char* name;
    int32_t type;
    // The left operand: SUB, DIV and MOD compute `before` op `source`, so 10 and 3 under SUB leave
    // 7. Rows give `before` first, although op() takes the source first.
    int32_t before;
    int32_t source;
    int32_t after;
};

class Combine : public InterpreterTestWithParam<CombineCase> {};

TEST_P(Combine, StoresTheResultInTheTarget) {
    const CombineCase& c = GetParam();
    setCell(1, c.before);
    CapturedOutput output;
    // An overflowing result is no failure: the wrapping rows must answer true and print nothing,
    // just like the plain ones.
    EXPECT_TRUE(runGoesOnAfter(op(c.type, lit(c.source), cell(1))));
    EXPECT_EQ(cells.read(1), c.after);
    EXPECT_EQ(output.take(), "");
}

// Results keep the low 32 bits: INT_MAX * 2 is 2^32 - 2, which reads as -2. Division truncates
// toward zero and the remainder takes the dividend's sign, so -7 by 2 gives -3 and -1. INT_MIN by
// -1 needs its own rows because the true quotient, 2^31, does not fit and the plain C++ division
// is undefined; here it leaves INT_MIN, remainder 0. The NAND rows expect 0 as soon as either
// operand is -1 and 1 otherwise, so an operand of 1 does not count as set.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Combine,
    ::testing::Values(
        CombineCase{"Add", kAdd, 40, 2, 42}, CombineCase{"AddNegative", kAdd, 5, -7, -2},
        CombineCase{"AddWrapsAtLargest", kAdd, INT_MAX, 1, INT_MIN},
        CombineCase{"AddWrapsAtSmallest", kAdd, INT_MIN, -1, INT_MAX},
        CombineCase{"SubTakesSourceFromTarget", kSub, 10, 3, 7},
        CombineCase{"SubBelowZero", kSub, 3, 10, -7},
        CombineCase{"SubWrapsAtSmallest", kSub, INT_MIN, 1, INT_MAX},
        CombineCase{"Mul", kMul, -6, 7, -42}, CombineCase{"MulWrapsToZero", kMul, 65536, 65536, 0},
        CombineCase{"MulWraps", kMul, INT_MAX, 2, -2},
        CombineCase{"MulSmallestByMinusOne", kMul, INT_MIN, -1, INT_MIN},
        // The source divides the target: DIV a BY b leaves b / a.
        CombineCase{"DivPositive", kDiv, 7, 2, 3},
        CombineCase{"DivNegativeDividend", kDiv, -7, 2, -3},
        CombineCase{"DivNegativeDivisor", kDiv, 7, -2, -3},
        CombineCase{"DivBothNegative", kDiv, -7, -2, 3},
        CombineCase{"DivSmallerThanDivisor", kDiv, 2, 7, 0},
        CombineCase{"DivSmallestByMinusOne", kDiv, INT_MIN, -1, INT_MIN},
        CombineCase{"DivLargestByMinusOne", kDiv, INT_MAX, -1, -INT_MAX},
        CombineCase{"ModPositive", kMod, 7, 2, 1},
        CombineCase{"ModNegativeDividend", kMod, -7, 2, -1},
        CombineCase{"ModNegativeDivisor", kMod, 7, -2, 1},
        CombineCase{"ModBothNegative", kMod, -7, -2, -1},
        CombineCase{"ModSmallerThanDivisor", kMod, 2, 7, 2},
        CombineCase{"ModSmallestByMinusOne", kMod, INT_MIN, -1, 0},
        CombineCase{"ModSmallestByLargest", kMod, INT_MIN, INT_MAX, -1},
        CombineCase{"NandBothClear", kNand, 0, 0, 1}, CombineCase{"NandSourceSet", kNand, 5, -1, 0},
        CombineCase{"NandTargetSet", kNand, -1, 0, 0},
        CombineCase{"NandTargetSetSourceOther", kNand, -1, 5, 0},
        CombineCase{"NandBothSet", kNand, -1, -1, 0},
        CombineCase{"NandOnesAreNotSet", kNand, 1, 1, 1},
        CombineCase{"NandExtremesAreNotSet", kNand, INT_MIN, INT_MAX, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each failure prints its message, stores nothing and answers false.
struct FailureCase {
    const char* name;
    // A whole step rather than operands, because the rows differ in the kind of target as well as
    // in the instruction.
    Step instruction;
    const char* message;
};

class Failure : public InterpreterTestWithParam<FailureCase> {};

TEST_P(Failure, PrintsItsMessageAndAnswersFalse) {
    setCell(1, 7);
    // Many rows have the literal 5 as target. If it were mistaken for a cell number, CELL 5 would
    // change from 3, and the last check would show it.
    setCell(5, 3);
    CapturedOutput output;
    // The capture has to be in place before this run, since the message is printed while the
    // instruction executes.
    EXPECT_FALSE(runGoesOnAfter(GetParam().instruction));
    EXPECT_EQ(output.take(), GetParam().message);
    EXPECT_EQ(cells.read(1), 7);
    EXPECT_EQ(cells.read(5), 3);
}

// The division and modulo rows have a valid target, CELL 1, so they get as far as the divisor; the
// others fail on the target alone. DivByZeroCell takes its zero from CELL 9, which the test does
// not set.
INSTANTIATE_TEST_SUITE_P(
    Messages, Failure,
    ::testing::Values(
        FailureCase{"AddToLiteral", op(kAdd, lit(1), lit(5)), kArithmeticTarget},
        FailureCase{"AddToUndeclaredName", op(kAdd, lit(1), name("ghost")), kArithmeticTarget},
        FailureCase{"SubFromString", op(kSub, lit(1), str("AB")), kArithmeticTarget},
        FailureCase{"MulWithLiteral", op(kMul, lit(2), lit(5)), kArithmeticTarget},
        FailureCase{"DivByLiteralTarget", op(kDiv, lit(2), lit(5)), kArithmeticTarget},
        FailureCase{"ModByLiteralTarget", op(kMod, lit(2), lit(5)), kArithmeticTarget},
        FailureCase{"CopyToLiteral", op(kCopy, lit(1), lit(5)), kArithmeticTarget},
        FailureCase{"CopyStringToLiteral", op(kCopy, str("AB"), lit(5)), kArithmeticTarget},
        FailureCase{"NandWithLiteral", op(kNand, lit(0), lit(5)), kNandTarget},
        FailureCase{"ReadIntoLiteral", read(kIntegerData, lit(5)),
                    "ERROR, READ INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!"},
        FailureCase{"ReadCharIntoName", read(kCharData, name("ghost")),
                    "ERROR, READ INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!"},
        FailureCase{"DivByZero", op(kDiv, lit(0), cell(1)), kDivision},
        FailureCase{"DivByZeroCell", op(kDiv, cell(9), cell(1)), kDivision},
        FailureCase{"ModByZero", op(kMod, lit(0), cell(1)), kModulo}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a target the source is never evaluated, so its name is never
// looked up.
TEST_F(InterpreterTest, SourceIsNotEvaluatedWithoutTarget) {
    CapturedOutput output;
    EXPECT_FALSE(runGoesOnAfter(op(kAdd, name("source"), lit(5))));
    // Looking up even an undeclared name would leave an entry, so a count of zero shows that the
    // source was not touched.
    EXPECT_EQ(nameTable.count, 0);
}

struct CopyCase {
    const char* name;
    // Run ahead of the COPY in the same program, so that a name used as the source already has its
    // meaning.
    std::vector<Step> declarations;
    Arg source;
    int32_t target;       // COPY ... TO CELL target
    int32_t expected[3];  // cells target, target + 1, target + 2 after
};

class Copy : public InterpreterTestWithParam<CopyCase> {};

// Adds as unsigned because cell numbers wrap and signed overflow is undefined. INT_MAX - 1 with
// offset 2 becomes 2^31, which the callers cast back to INT_MIN; -1 with offset 1 becomes 0.
uint32_t plus(int32_t number, uint32_t offset) { return static_cast<uint32_t>(number) + offset; }

TEST_P(Copy, FillsCellsFromTheTarget) {
    const CopyCase& c = GetParam();
    setCell(3, 7);
    for (uint32_t offset = 0; offset < 3; ++offset) {
        // 99 marks a cell as untouched: wherever a row expects 99, the COPY must not have written.
        setCell(static_cast<int32_t>(plus(c.target, offset)), 99);
    }
    std::vector<Step> program = c.declarations;
    program.push_back(op(kCopy, c.source, cell(c.target)));
    // A refused COPY would print its message here, so the empty output also shows that the target
    // was accepted.
    EXPECT_EQ(outputOf(program), "");
    for (uint32_t offset = 0; offset < 3; ++offset) {
        EXPECT_EQ(cells.read(static_cast<int32_t>(plus(c.target, offset))), c.expected[offset])
            << "cell at offset " << offset;
    }
}

// A string puts one character in each cell with no zero after it, so AB leaves the third cell at
// 99. Characters are stored as signed bytes: 0x80 is 128 - 256 = -128. The empty string still
// writes one zero, and a name declared as a string gives zero instead of its characters. ABC at
// INT_MAX - 1 goes on over INT_MAX into INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Sources, Copy,
    ::testing::Values(
        CopyCase{"StringOneCharacterPerCell", {}, str("AB"), 10, {65, 66, 99}},
        CopyCase{"HighBytesAreNegative", {}, str("\x80\xff"), 10, {-128, -1, 99}},
        CopyCase{"EmptyStringStoresZero", {}, str(""), 10, {0, 99, 99}},
        CopyCase{"Literal", {}, lit(-5), 10, {-5, 99, 99}},
        CopyCase{"Cell", {}, cell(3), 10, {7, 99, 99}},
        CopyCase{
            "NameAsLiteralStoresItsValue", {declare(lit(12), "n")}, name("n"), 10, {12, 99, 99}},
        CopyCase{"NameAsStringStoresZero", {declare(str("AB"), "n")}, name("n"), 10, {0, 99, 99}},
        CopyCase{"StringWrapsAtLargestCell", {}, str("ABC"), INT_MAX - 1, {65, 66, 67}},
        CopyCase{"StringAtNegativeCell", {}, str("AB"), -1, {65, 66, 99}}),
    [](const auto& info) { return std::string(info.param.name); });

// The target of a COPY may be any cell designation, including through names.
TEST_F(InterpreterTest, CopyStringThroughIndirectName) {
    setCell(4, 20);
    // The name stands for CELL 4, and the indirect use takes the 20 held there as the cell number,
    // so the characters land in cells 20 and 21.
    EXPECT_EQ(outputOf({declare(cell(4), "p"), op(kCopy, str("Hi"), nameIndirect("p"))}), "");
    EXPECT_EQ(cells.read(20), 'H');
    EXPECT_EQ(cells.read(21), 'i');
    // CELL 4 only points to the target; a COPY that ignored the indirection would have overwritten
    // it with 'H'.
    EXPECT_EQ(cells.read(4), 20);
}

}  // namespace
