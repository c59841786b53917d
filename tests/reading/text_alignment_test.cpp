// Columns in a line that the preprocessing changed: the text it left alone
// keeps its columns, at the ends of the line and between its changes.
#include <gtest/gtest.h>

#include <string>

#include "reading/source_column.h"
#include "reading/text_alignment.h"

namespace {

struct ColumnCase {
    const char* name;
    std::string written;
    std::string made;
    std::string madeText;  // the text looked for in `made`; its last place
    int column;
    bool changed;
};

void PrintTo(const ColumnCase& c, std::ostream* out) { *out << c.name; }

class SourceColumnTest : public testing::TestWithParam<ColumnCase> {};

TEST_P(SourceColumnTest, PlacesTheMadeTextInTheWrittenLine) {
    const ColumnCase& c = GetParam();
    size_t offset = c.made.rfind(c.madeText);
    ASSERT_NE(offset, std::string::npos);
    bool changed = false;
    EXPECT_EQ(sourceColumn(c.written, c.made, offset, changed), c.column);
    EXPECT_EQ(changed, c.changed);
}

const std::string kLongMacroLine =
    "IF ONE() THEN " + std::string(9000, 'X') + " DIV 1 BY 2 // ONE()";

INSTANTIATE_TEST_SUITE_P(
    Lines, SourceColumnTest,
    testing::Values(
        ColumnCase{"Unchanged", "ADD 1 TO CELL 2", "ADD 1 TO CELL 2", "CELL", 10, false},
        ColumnCase{"AfterOneCall", "IF ONE() THEN STOP", "IF 1 THEN STOP", "STOP", 15, false},
        ColumnCase{"InOneCall", "IF ONE() THEN STOP", "IF 1 THEN STOP", "1", 4, true},
        ColumnCase{"BetweenTwoCalls", "IF ONE() THEN DIV 1 BY 2 // ONE()",
                   "IF 1 THEN DIV 1 BY 2 // 1", "DIV", 15, false},
        ColumnCase{"InTheSecondCall", "IF ONE() THEN DIV 1 BY 2 // ONE()",
                   "IF 1 THEN DIV 1 BY 2 // 1", "1", 29, true},
        ColumnCase{"BetweenACallAndADirective", "SHOW(1) junk ##$", "WRITE INTEGER 1 junk 16838",
                   "junk", 9, false},
        // A call's expansion that shares a letter or two with the text it
        // replaced is still new text, placed where the call begins.
        ColumnCase{"SharedLettersAreNoKeptText", "GOTO LAB() // LAB()", "GOTO 10 // 10", "0 //", 6,
                   true},
        // Text the change wrote between two calls: where the second begins.
        ColumnCase{"CallsSideBySide", "A() B() STOP", "WRITE CHAR 65 WRITE CHAR 66 STOP",
                   "WRITE CHAR 66", 1, true},
        ColumnCase{"TooLongToAlign", kLongMacroLine,
                   "IF 1 THEN " + std::string(9000, 'X') + " DIV 1 BY 2 // 1", "DIV", 4, true}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

// `count` words, each the stem and a number: no two alike.
std::string wordsFrom(const char* stem, int count) {
    std::string words;
    for (int word = 0; word < count; ++word) words += stem + std::to_string(word) + " ";
    return words;
}

TEST(TextAlignmentTest, GivesUpPastTheMostEdits) {
    std::string written = wordsFrom("w", kMostEdits / 2 + 1) + "KEPT TEXT";
    std::string made = wordsFrom("m", kMostEdits / 2 + 1) + "KEPT TEXT";
    size_t at = 99;
    EXPECT_FALSE(alignedOffset(written, made, made.find("KEPT"), at));
    EXPECT_EQ(at, 0u);
}

TEST(TextAlignmentTest, FindsKeptTextWithinTheMostEdits) {
    std::string written = wordsFrom("w", kMostEdits / 2 - 1) + "KEPT TEXT";
    std::string made = wordsFrom("m", kMostEdits / 2 - 1) + "KEPT TEXT";
    size_t at = 0;
    EXPECT_TRUE(alignedOffset(written, made, made.find("TEXT"), at));
    EXPECT_EQ(at, written.find("TEXT"));
}

}  // namespace
