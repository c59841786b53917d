/*
 * Checks what WRITE prints and what READ takes from the input and stores. The table rows go
 * through runGoesOnAfter, so they show both the effect of an instruction and that it did not end
 * the run, while two tests run short programs through outputOf. Input is handed to the console
 * before the run, and a CapturedOutput made beforehand holds what is printed. Cells and unread
 * input last from one run to the next within a test, and the fixture resets the interpreter around
 * each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "core/console.h"
#include "interp_fixture.h"
#include "lang/instruction_type.h"

namespace {

using namespace program_builder;

struct WriteCase {
    const char* name;
    int32_t dataKind;
    Arg operand;
    // A std::string, because two rows expect a single zero byte, which a plain C string would cut
    // to nothing.
    std::string printed;
};

class Write : public InterpreterTestWithParam<WriteCase> {};

TEST_P(Write, PrintsTheValue) {
    setCell(3, -7);
    CapturedOutput output;
    EXPECT_TRUE(runGoesOnAfter(write(GetParam().dataKind, GetParam().operand)));
    EXPECT_EQ(output.take(), GetParam().printed);
}

// An integer is followed by one space, a char by nothing. A char is the low eight bits of its
// value: 321 is 256 + 65 and -191 is 65 - 256, so both print A. A string operand counts as its
// value 0, so CharOfString prints a zero byte and none of its letters.
INSTANTIATE_TEST_SUITE_P(
    Formats, Write,
    ::testing::Values(WriteCase{"Integer", kIntegerData, lit(42), "42 "},
                      WriteCase{"IntegerNegativeCell", kIntegerData, cell(3), "-7 "},
                      WriteCase{"IntegerSmallest", kIntegerData, lit(INT_MIN), "-2147483648 "},
                      WriteCase{"IntegerLargest", kIntegerData, lit(INT_MAX), "2147483647 "},
                      WriteCase{"IntegerZero", kIntegerData, lit(0), "0 "},
                      WriteCase{"UnknownKindIsInteger", 0, lit(5), "5 "},
                      WriteCase{"OtherKindIsInteger", 3, lit(5), "5 "},
                      WriteCase{"Char", kCharData, lit(65), "A"},
                      WriteCase{"CharLowEightBits", kCharData, lit(321), "A"},
                      WriteCase{"CharOfNegative", kCharData, lit(-191), "A"},
                      WriteCase{"CharHighByte", kCharData, lit(255), "\xff"},
                      WriteCase{"CharZeroByte", kCharData, lit(256), std::string(1, '\0')},
                      WriteCase{"CharOfString", kCharData, str("AB"), std::string(1, '\0')},
                      WriteCase{"IntegerOfName", kIntegerData, name("ghost"), "0 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterpreterTest, ConsecutiveWritesRunTogether) {
    EXPECT_EQ(outputOf({write(kIntegerData, lit(42)), write(kIntegerData, lit(-1)),
                        write(kCharData, lit('!'))}),
              "42 -1 !");
}

// Two READs, into CELL 1 and then CELL 2, both holding 5 before.
struct ReadCase {
    const char* name;
    std::string input;
    int32_t firstKind;
    // The second READ shows where the first one left the input: as a char it takes the next unread
    // byte, or -1 at the end.
    int32_t secondKind;
    int32_t first;
    int32_t second;
};

class Read : public InterpreterTestWithParam<ReadCase> {};

TEST_P(Read, StoresWhatTheInputHolds) {
    const ReadCase& c = GetParam();
    // The 5 tells a READ that stores nothing from one that stores 0 or -1.
    setCell(1, 5);
    setCell(2, 5);
    console::provideInput(c.input);
    CapturedOutput output;
    EXPECT_TRUE(runGoesOnAfter(read(c.firstKind, cell(1))));
    EXPECT_TRUE(runGoesOnAfter(read(c.secondKind, cell(2))));
    EXPECT_EQ(cells.read(1), c.first);
    EXPECT_EQ(cells.read(2), c.second);
    EXPECT_EQ(output.take(), "");
}

// 4294967297 is 2^32 + 1 and wraps to 1, and -2147483649 is one below INT_MIN and wraps to
// INT_MAX. Where no integer can be read the cell keeps its 5, and the next char READ gets the very
// byte that stopped the first. The byte 0xff is stored as 255, which keeps it apart from the -1
// for the end.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Read,
    ::testing::Values(
        ReadCase{"Integers", "42 -17", kIntegerData, kIntegerData, 42, -17},
        ReadCase{"IntegerSkipsWhiteSpace", " \n\t+8x", kIntegerData, kCharData, 8, 'x'},
        ReadCase{"IntegerThenRestOfLine", "12\n", kIntegerData, kCharData, 12, '\n'},
        ReadCase{"IntegerAboveRangeWraps", "4294967297", kIntegerData, kCharData, 1, -1},
        ReadCase{"IntegerBelowRangeWraps", "-2147483649", kIntegerData, kCharData, INT_MAX, -1},
        ReadCase{"IntegerSmallest", "-2147483648", kIntegerData, kCharData, INT_MIN, -1},
        ReadCase{"IntegerAtEndKeepsCell", "", kIntegerData, kIntegerData, 5, 5},
        ReadCase{"BadIntegerKeepsCellAndBytes", "abc", kIntegerData, kCharData, 5, 'a'},
        ReadCase{"LoneSignStaysUnread", "-x", kIntegerData, kCharData, 5, '-'},
        ReadCase{"UnknownKindIsInteger", "77", 0, kCharData, 77, -1},
        ReadCase{"Chars", "Hi", kCharData, kCharData, 'H', 'i'},
        ReadCase{"CharHighByteIsPositive", "\xff", kCharData, kCharData, 255, -1},
        ReadCase{"CharAtEnd", "", kCharData, kCharData, -1, -1},
        ReadCase{"CharThenInteger", "a 9", kCharData, kIntegerData, 'a', 9}),
    [](const auto& info) { return std::string(info.param.name); });

// READ needs a cell; any designation does, a name's included.
TEST_F(InterpreterTest, ReadThroughNameAndIndirection) {
    // Cell 4 holds 30, so the indirect READ stores its 7 in cell 30 and leaves cell 4 as it is.
    setCell(4, 30);
    console::provideInput("6 7");
    EXPECT_EQ(outputOf({declare(cell(9), "slot"), read(kIntegerData, name("slot")),
                        read(kIntegerData, cellIndirect(4))}),
              "");
    EXPECT_EQ(cells.read(9), 6);
    EXPECT_EQ(cells.read(30), 7);
}

}  // namespace
