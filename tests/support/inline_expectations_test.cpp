/*
 * Two tables of small programs drive the reader of inline expectations. The first holds programs
 * that must be read without a problem and compares date, output and the flag that output was
 * named. The second holds one mistake per program and compares the whole message, line number
 * included.
 */
#include "support/inline_expectations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReadCase {
    const char* name;
    std::string program;
    std::string date;
    // Tells apart two cases with an empty `output`: a program that expects nothing to be printed,
    // and one without an expectation.
    bool namesOutput;
    std::string output;
};

class InlineLines : public ::testing::TestWithParam<ReadCase> {};

TEST_P(InlineLines, GiveTheDateAndTheOutputInTheOrderOfTheirLines) {
    InlineExpectations read = readInlineExpectations(GetParam().program);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.date, GetParam().date);
    EXPECT_EQ(read.namesOutput, GetParam().namesOutput);
    EXPECT_EQ(read.output, GetParam().output);
}

// The first blank after the colon is a separator and later ones are text, so "// expect:  two"
// yields " two". In EmptyTexts the first marker adds a line feed and the second adds nothing,
// leaving "\n". The last line of ProgramLinesBetween has no line feed in the program, yet "y"
// still gets one in the output. "// expectations" is no marker, since its first word neither
// equals "expect" nor begins with "expect-".
INSTANTIATE_TEST_SUITE_P(
    Forms, InlineLines,
    ::testing::Values(
        ReadCase{"LinesAndATailWithoutLineFeed",
                 "WRITE INTEGER 1\n// date: 2020-04-05\n// expect: first\n"
                 "// expect-no-newline: 1 \n",
                 "2020-04-05", true, "first\n1 "},
        ReadCase{"TailsRunTogether", "// expect-no-newline: a\n// expect-no-newline: b\n", "", true,
                 "ab"},
        ReadCase{"BlanksAtTheEndCount", "// expect:  two blanks before, one after \n", "", true,
                 " two blanks before, one after \n"},
        ReadCase{"EmptyTexts", "// expect:\n// expect-no-newline:\n", "", true, "\n"},
        ReadCase{"NothingPrintedSaidSo", "STOP\n// expect-no-newline:\n", "", true, ""},
        ReadCase{"ProgramLinesBetween", "// expect: x\nSTOP\n// expect: y", "", true, "x\ny\n"},
        ReadCase{"OtherCommentsAreNoExpectations",
                 "// expectations follow\n  // expect: indented\nSTOP // expect: behind code\n", "",
                 false, ""},
        ReadCase{"SlashesAndQuotesAreText", "// expect: >> \"a // b\"\n", "", true,
                 ">> \"a // b\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::string program;
    // The full text of the message, with its "line N: " in front.
    std::string problem;
};

class RefusedLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLine, IsNamedWithItsNumber) {
    EXPECT_EQ(readInlineExpectations(GetParam().program).problem, GetParam().problem);
}

// Has to match the reader's message character for character.
const std::string kUnknown = "not one of \"// date:\", \"// expect:\", \"// expect-no-newline:\"";

INSTANTIATE_TEST_SUITE_P(
    Mistakes, RefusedLine,
    ::testing::Values(
        RefusedCase{"NoColon", "STOP\n// expect 1\n", "line 2: " + kUnknown},
        RefusedCase{"DateWithoutColon", "// date 2020-04-05\n", "line 1: " + kUnknown},
        RefusedCase{"MisspeltForm", "// expect-no-line-feed: 1\n", "line 1: " + kUnknown},
        RefusedCase{"NoBlankAfterTheColon", "// expect:1\n",
                    "line 1: a blank must follow the colon"},
        RefusedCase{"DirectiveInTheText", "// expect: a##b\n",
                    "line 1: \"##\" would be a preprocessor directive"},
        RefusedCase{"CarriageReturn", "// expect: a\r\n",
                    "line 1: a carriage return cannot be expected inline"},
        RefusedCase{"DateOfAnotherShape", "// date: 2020-4-5\n", "line 1: a date is YYYY-MM-DD"},
        RefusedCase{"DateTwice", "// date: 2020-04-05\n// date: 2020-04-06\n",
                    "line 2: the date is named twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
