/*
 * Checks the lowest level of the parser: keywords, numbers, quoted strings, identifiers and
 * blanks. Each test places a text with setLine, calls one scanning method on the global
 * interpreter, and looks at the value and at where the cursor stops. The methods differ in which
 * blanks they skip and in what they do with the byte behind a match. Code that calls them one
 * after another depends on these differences, so the rows pin them down.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/text_node.h"
#include "interp/operand_text.h"
#include "parser/parse_support.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"

using parse_support::cursorOffset;
using parse_support::lineUnchanged;
using parse_support::restOfLine;
using parse_support::rowName;
using parse_support::setLine;

namespace {

class Scanning : public ::testing::Test {
protected:
    void SetUp() override { resetInterpreterState(); }
};

// The rest is compared only when the keyword matches; on a mismatch the whole text must still be
// there.
struct KeywordCase {
    const char* name;
    const char* text;
    const char* keyword;
    bool matches;
    const char* rest;
};

class KeywordBoundary : public ::testing::TestWithParam<KeywordCase> {
protected:
    void SetUp() override { resetInterpreterState(); }
};

TEST_P(KeywordBoundary, MatchesOnlyWhereNoIdentifierCharacterFollows) {
    const KeywordCase& row = GetParam();
    setLine(row.text);
    EXPECT_EQ(interpreter.matchKeyword(row.keyword), row.matches);
    // A mismatch has to put back even the blanks that were skipped in front, so that another
    // keyword can be tried from the same position.
    EXPECT_EQ(restOfLine(), row.matches ? row.rest : row.text);
    EXPECT_TRUE(lineUnchanged());
}

// The byte behind the keyword decides. Digits, letters, byte A7 and punctuation such as ; . ! $ ,
// and ` count as identifier characters and prevent a match, while a hyphen, bracket, slash, quote
// or tilde does not. The same test applies to symbols: >= matches before a blank but not in >=5,
// and the first = of == is blocked by the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordBoundary,
    ::testing::Values(KeywordCase{"AtLineEnd", "STOP", "STOP", true, ""},
                      KeywordCase{"BlanksAroundAreSkipped", " \t STOP \t X", "STOP", true, "X"},
                      KeywordCase{"BeforeSemicolon", "STOP;", "STOP", false, ""},
                      KeywordCase{"BeforeLetter", "STOPX", "STOP", false, ""},
                      KeywordCase{"BeforeDigit", "STOP1", "STOP", false, ""},
                      KeywordCase{"BeforeFullStop", "STOP.", "STOP", false, ""},
                      KeywordCase{"BeforeExclamationMark", "STOP!", "STOP", false, ""},
                      KeywordCase{"BeforeDollarSign", "STOP$", "STOP", false, ""},
                      KeywordCase{"BeforeComma", "STOP,", "STOP", false, ""},
                      KeywordCase{"BeforeGraveAccent", "STOP`", "STOP", false, ""},
                      KeywordCase{"BeforeByteA7", "STOP\xA7", "STOP", false, ""},
                      KeywordCase{"BeforeOtherHighByte", "STOP\xA8", "STOP", true, "\xA8"},
                      KeywordCase{"BeforeHyphen", "STOP-1", "STOP", true, "-1"},
                      KeywordCase{"BeforeParenthesis", "STOP(", "STOP", true, "("},
                      KeywordCase{"BeforeSlash", "STOP/", "STOP", true, "/"},
                      KeywordCase{"BeforeDoubleQuote", "STOP\"x\"", "STOP", true, "\"x\""},
                      KeywordCase{"BeforeTilde", "STOP~", "STOP", true, "~"},
                      KeywordCase{"LowerCaseNeverMatches", "stop", "STOP", false, ""},
                      KeywordCase{"LineEndsInsideKeyword", "STO", "STOP", false, ""},
                      KeywordCase{"MismatchPutsBlanksBack", "  STOPX", "STOP", false, ""},
                      KeywordCase{"RelationBeforeDigit", ">=5", ">=", false, ""},
                      KeywordCase{"RelationBeforeBlank", ">= 5", ">=", true, "5"},
                      KeywordCase{"EqualsBeforeEquals", "== Y", "=", false, ""},
                      KeywordCase{"ColonBeforeLetter", ":STOP", ":", false, ""},
                      KeywordCase{"ColonBeforeBlank", ": STOP", ":", true, "STOP"}),
    rowName<KeywordCase>);

struct NumberCase {
    const char* name;
    const char* text;
    bool parses;
    // Expected on failure too: the rows that do not parse all hold 0.
    int32_t value;
    const char* rest;
};

class NumberScanning : public ::testing::TestWithParam<NumberCase> {
protected:
    void SetUp() override { resetInterpreterState(); }
};

TEST_P(NumberScanning, ReadsUnsignedDigitsWrappingModulo2To32) {
    const NumberCase& row = GetParam();
    setLine(row.text);
    // The start value 99 occurs in no row, so a failing parse that left the variable alone would
    // be noticed. Failure has to store 0.
    int32_t value = 99;
    EXPECT_EQ(interpreter.parseNumber(value), row.parses);
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(restOfLine(), row.parses ? row.rest : row.text);
}

// Values wrap at 4294967296 and are then seen as signed: 4294967301 leaves 5, 2147483648 becomes
// INT32_MIN, and 4294967295 becomes -1. There is no overflow error, so a caller cannot tell
// 4294967296 from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberScanning,
    ::testing::Values(NumberCase{"LeadingZeros", "007", true, 7, ""},
                      NumberCase{"AllBitsSet", "4294967295", true, -1, ""},
                      NumberCase{"TwoToThe31", "2147483648", true, INT32_MIN, ""},
                      NumberCase{"TwoToThe32", "4294967296", true, 0, ""},
                      NumberCase{"PastTwoToThe32", "4294967301", true, 5, ""},
                      NumberCase{"BlanksAroundAreSkipped", " \t12 \tX", true, 12, "X"},
                      NumberCase{"LetterMayFollow", "12AB", true, 12, "AB"},
                      NumberCase{"MinusSignIsNoNumber", "-5", false, 0, ""},
                      NumberCase{"NoDigitPutsBlanksBack", "  X", false, 0, ""},
                      NumberCase{"EmptyLine", "", false, 0, ""}),
    rowName<NumberCase>);

struct StringCase {
    const char* name;
    const char* text;
    bool parses;
    const char* literal;
    const char* rest;
};

class StringScanning : public ::testing::TestWithParam<StringCase> {
protected:
    void SetUp() override { resetInterpreterState(); }
};

// Backslashes are kept in the stored text; they matter only for finding the closing quote.
TEST_P(StringScanning, KeepsTheBytesBetweenTheQuotesAsWritten) {
    const StringCase& row = GetParam();
    setLine(row.text);
    OperandText literal;
    EXPECT_EQ(interpreter.parseString(literal), row.parses);
    if (row.parses) {
        // An empty literal has a text of length zero, not a null one. Null is reserved for a
        // failed parse, so the two cases stay distinct.
        ASSERT_NE(literal.text(), nullptr);
        EXPECT_STREQ(literal.text(), row.literal);
        EXPECT_EQ(restOfLine(), row.rest);
    } else {
        EXPECT_EQ(literal.text(), nullptr);
        EXPECT_EQ(cursorOffset(), 0);
    }
    EXPECT_TRUE(lineUnchanged());
}

// A backslash and the byte after it are taken as a pair, from left to right. With two backslashes
// before a quote, the pair is complete and the quote closes the string; with three, the last one
// pairs with the quote and the string goes on. A single one before the last quote leaves the
// string unclosed, and it fails. Unlike a number, a string must start right at the cursor.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringScanning,
    ::testing::Values(
        StringCase{"BlanksAfterAreNotSkipped", "\"abc\"  X", true, "abc", "  X"},
        StringCase{"Empty", "\"\"", true, "", ""},
        StringCase{"EscapedQuoteStaysTwoBytes", "\"a\\\"b\"", true, "a\\\"b", ""},
        StringCase{"TwoBackslashesBeforeClosingQuote", "\"a\\\\\"x", true, "a\\\\", "x"},
        StringCase{"PairsAreTakenLeftToRight", "\"a\\\\\\\"b\"", true, "a\\\\\\\"b", ""},
        StringCase{"BackslashBeforeOtherByte", "\"a\\n\"", true, "a\\n", ""},
        StringCase{"SingleBackslashBeforeQuoteDoesNotClose", "\"a\\\"", false, "", ""},
        StringCase{"UnclosedAtLineEnd", "\"abc", false, "", ""},
        StringCase{"LeadingBlankIsNotSkipped", " \"a\"", false, "", ""},
        StringCase{"NoQuote", "abc", false, "", ""}),
    rowName<StringCase>);

struct IdentifierCase {
    const char* name;
    const char* text;
    bool parses;
    const char* identifier;
    // An offset from the start of the line. Rows that do not parse expect 0.
    long cursorAfter;
};

class IdentifierScanning : public ::testing::TestWithParam<IdentifierCase> {
protected:
    void SetUp() override { resetInterpreterState(); }
};

// The cursor moves one byte past the name, unless the name ends the line. A caller cannot find out
// from the cursor position alone which byte ended it.
TEST_P(IdentifierScanning, TakesTheLongestRunAndTheByteThatEndsIt) {
    const IdentifierCase& row = GetParam();
    setLine(row.text);
    OperandText identifier;
    EXPECT_EQ(interpreter.parseIdentifier(identifier), row.parses);
    if (row.parses) {
        ASSERT_NE(identifier.text(), nullptr);
        EXPECT_STREQ(identifier.text(), row.identifier);
    } else {
        EXPECT_EQ(identifier.text(), nullptr);
    }
    EXPECT_EQ(cursorOffset(), row.cursorAfter);
    EXPECT_TRUE(lineUnchanged());
}

// In x+1 the name is x and the plus sign is consumed as well, giving offset 2. In abc followed by
// two blanks only one of them goes, giving 4. At the end of the line the cursor stays on the NUL,
// so abc gives 3 and later scans cannot run past the buffer. Byte A7 belongs to a name, but A8
// ends it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifierScanning,
    ::testing::Values(IdentifierCase{"EndingByteIsConsumed", "x+1", true, "x", 2},
                      IdentifierCase{"OnlyOneBlankIsConsumed", "abc  d", true, "abc", 4},
                      IdentifierCase{"NameAtLineEndStopsOnTheNul", "abc", true, "abc", 3},
                      IdentifierCase{"RelationSymbolsJoinTheName", "X=5 Y", true, "X=5", 4},
                      IdentifierCase{"DigitMayComeFirst", "9LIVES", true, "9LIVES", 6},
                      IdentifierCase{"PunctuationInside", "a!$,.:b", true, "a!$,.:b", 7},
                      IdentifierCase{"ByteA7Inside", "a\xA7z", true, "a\xA7z", 3},
                      IdentifierCase{"OtherHighByteEnds", "ab\xA8z", true, "ab", 3},
                      IdentifierCase{"QuoteEnds", "ab\"c", true, "ab", 3},
                      IdentifierCase{"NoIdentifierCharacter", "+x", false, "", 0},
                      IdentifierCase{"LeadingBlankIsNotSkipped", " x", false, "", 0},
                      IdentifierCase{"EmptyLine", "", false, "", 0}),
    rowName<IdentifierCase>);

TEST_F(Scanning, SkipBlanksPassesSpacesAndTabsOnly) {
    // Two spaces and two tabs are passed, which makes 4; the vertical tab behind them is not a
    // blank here and stops the skip.
    setLine(" \t \t\vX");
    interpreter.skipBlanks();
    EXPECT_EQ(cursorOffset(), 4);
}

}  // namespace
