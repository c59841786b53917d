/*
 * Checks the conversion between UTF-8 bytes and the UTF-16 units in which the protocol counts, and
 * the TextDocument that builds on such positions. The Units tests go from text to units and back,
 * the Document test splits text into lines, and the Edit cases replace ranges. Many inputs are out
 * of range or malformed on purpose: they must be clamped or counted in a defined way, not fail.
 */
#include "lsp/text_document.h"

#include <gtest/gtest.h>

namespace {

struct UnitsCase {
    const char* name;
    std::string text;
    int64_t units;
};

// Found by GoogleTest through its argument type; a failure then shows the case's name instead of
// the raw bytes.
void PrintTo(const UnitsCase& c, std::ostream* out) { *out << c.name; }

class Units : public ::testing::TestWithParam<UnitsCase> {};

// Each text's length in UTF-16 units, and the way back to its end.
TEST_P(Units, CountAsUtf16Does) {
    const UnitsCase& c = GetParam();
    EXPECT_EQ(utf16Length(c.text), c.units);
    EXPECT_EQ(byteOffsetOfUnits(c.text, c.units), c.text.size());
}

// Bytes that form no complete character count one unit each, so CutSequence has two. Mixed has 1 +
// 1 + 2 + 1 = 5 units in 8 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, Units,
                         ::testing::Values(UnitsCase{"Ascii", "STOP", 4},
                                           UnitsCase{"TwoBytes", "\xc3\xa9", 1},
                                           UnitsCase{"ThreeBytes", "\xe2\x82\xac", 1},
                                           UnitsCase{"FourBytesAPair", "\xf0\x9f\x98\x80", 2},
                                           UnitsCase{"LoneContinuation", "\x80", 1},
                                           UnitsCase{"CutSequence", "\xe2\x82", 2},
                                           UnitsCase{"Mixed", "a\xc3\xa9\xf0\x9f\x98\x80z", 5}));

TEST(Units, NeverEndInsideACharacter) {
    std::string text = "a\xf0\x9f\x98\x80z";
    EXPECT_EQ(byteOffsetOfUnits(text, 1), 1u);
    // Unit 2 falls between the halves of the emoji, which fills bytes 1 to 4, so the offset goes
    // back to its first byte. Unit 3 is the z at byte 5.
    EXPECT_EQ(byteOffsetOfUnits(text, 2), 1u);  // half a surrogate pair
    EXPECT_EQ(byteOffsetOfUnits(text, 3), 5u);
    EXPECT_EQ(byteOffsetOfUnits(text, 99), text.size());
}

TEST(Document, LinesEndAtLineFeedsAndLeaveCarriageReturnsOut) {
    TextDocument document("STOP\r\nADD 1 TO CELL 1\n\nx");
    ASSERT_EQ(document.lineCount(), 4u);
    EXPECT_EQ(document.line(0), "STOP");
    EXPECT_EQ(document.line(1), "ADD 1 TO CELL 1");
    EXPECT_EQ(document.line(2), "");
    EXPECT_EQ(document.line(3), "x");
    // A line past the last one reads as empty.
    EXPECT_EQ(document.line(4), "");
    EXPECT_EQ(document.end().line, 3);
    EXPECT_EQ(document.end().character, 1);
}

struct EditCase {
    const char* name;
    TextPosition from;
    TextPosition to;
    std::string newText;
    std::string result;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class Edit : public ::testing::TestWithParam<EditCase> {};

TEST_P(Edit, ReplacesBetweenPositions) {
    const EditCase& c = GetParam();
    TextDocument document("COPY \"\xf0\x9f\x98\x80\" TO CELL 1\r\nwrite char 10\nSTOP");
    document.replace(c.from, c.to, c.newText);
    EXPECT_EQ(document.text(), c.result);
}

// AfterAPair counts the emoji as two units, which puts TO at 10 to 12. In EndBeforeStart nothing
// is removed and the X goes in at the start position, character 5. Negative values count as 0, and
// a line past the last means the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Edit,
    ::testing::Values(
        EditCase{"OneWord",
                 {1, 0},
                 {1, 5},
                 "WRITE",
                 "COPY \"\xf0\x9f\x98\x80\" TO CELL 1\r\nWRITE char 10\nSTOP"},
        EditCase{"AfterAPair",
                 {0, 10},
                 {0, 12},
                 "IN",
                 "COPY \"\xf0\x9f\x98\x80\" IN CELL 1\r\nwrite char 10\nSTOP"},
        EditCase{"AcrossLines", {0, 13}, {2, 0}, "", "COPY \"\xf0\x9f\x98\x80\" TO STOP"},
        EditCase{"PastTheLineEndStopsBeforeItsCarriageReturn",
                 {0, 99},
                 {0, 99},
                 " X",
                 "COPY \"\xf0\x9f\x98\x80\" TO CELL 1 X\r\nwrite char 10\nSTOP"},
        EditCase{"PastTheTextEnd",
                 {7, 0},
                 {9, 9},
                 "\nGOTO 1",
                 "COPY \"\xf0\x9f\x98\x80\" TO CELL 1\r\nwrite char 10\nSTOP\nGOTO 1"},
        EditCase{"EndBeforeStart",
                 {1, 5},
                 {1, 0},
                 "X",
                 "COPY \"\xf0\x9f\x98\x80\" TO CELL 1\r\nwriteX char 10\nSTOP"},
        EditCase{"NegativePositions",
                 {-1, -5},
                 {0, 4},
                 "MOVE",
                 "MOVE \"\xf0\x9f\x98\x80\" TO CELL 1\r\nwrite char 10\nSTOP"}));

}  // namespace
