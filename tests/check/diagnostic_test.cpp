#include "check/diagnostic.h"

#include <gtest/gtest.h>

#include <string>

#include "check/source_excerpt.h"

namespace {

Diagnostic diagnosticOf(const std::string& file, const std::string& message) {
    Diagnostic diagnostic;
    diagnostic.file = file;
    diagnostic.line = 2;
    diagnostic.column = 7;
    diagnostic.message = message;
    return diagnostic;
}

TEST(TextReport, EscapesWhatWouldActOnTheTerminal) {
    // An OSC sequence that sets a terminal's title, a bell, a line feed in a
    // file name, a C1 control written in UTF-8, and a byte that is no UTF-8.
    Diagnostic diagnostic =
        diagnosticOf("a\nb.glx", "\"\x1b]0;owned\x07\" \xc2\x9b \xff caf\xc3\xa9");
    EXPECT_EQ(formatDiagnostic(diagnostic),
              "a\\x0ab.glx:2:7: error: \"\\x1b]0;owned\\x07\" \\xc2\\x9b \\xff caf\xc3\xa9");
}

// What hides or reorders text: a byte order mark, a mark of zero width, a
// control of writing direction.
TEST(TextReport, EscapesWhatHidesOrReordersText) {
    Diagnostic diagnostic = diagnosticOf("p.glx",
                                         "\xef\xbb\xbf"
                                         "A\xe2\x80\x8b\xe2\x80\xae \xe2\x80\x94");
    EXPECT_EQ(formatDiagnostic(diagnostic),
              "p.glx:2:7: error: \\xef\\xbb\\xbfA\\xe2\\x80\\x8b\\xe2\\x80\\xae \xe2\x80\x94");
}

TEST(JsonReport, KeepsValidUtf8AndReplacesTheRest) {
    std::string json = formatJson({diagnosticOf("\xc3\xa9.glx", "\"x\\\" \x1b \x7f \xff\xfe")});
    EXPECT_EQ(
        json,
        "[\n{\"file\": \"\xc3\xa9.glx\", \"line\": 2, \"column\": 7, \"severity\": \"error\", "
        "\"message\": \"\\\"x\\\\\\\" \\u001b \\u007f \xef\xbf\xbd\xef\xbf\xbd\"}\n]\n");
}

}  // namespace

namespace {

Diagnostic withSource(const std::string& text, int column) {
    Diagnostic diagnostic = diagnosticOf("prog.glx", "m");
    diagnostic.line = 12;
    diagnostic.column = column;
    diagnostic.sourceText = text;
    return diagnostic;
}

struct ExcerptCase {
    const char* name;
    std::string text;
    int column;
    std::string expected;
};

void PrintTo(const ExcerptCase& c, std::ostream* out) { *out << c.name; }

class SourceExcerpt : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(SourceExcerpt, PutsTheCaretUnderTheColumn) {
    const ExcerptCase& c = GetParam();
    EXPECT_EQ(formatWithSource(withSource(c.text, c.column), Colour::Off),
              "prog.glx:12:" + std::to_string(c.column) + ": error: m\n" + c.expected);
}

const std::string kLong = std::string(100, 'a') + "X" + std::string(100, 'b');

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceExcerpt,
    ::testing::Values(
        // A character of two bytes is one column wide on the terminal.
        ExcerptCase{"Utf8", "caf\xc3\xa9 x", 7, "   12 | caf\xc3\xa9 x\n      |      ^\n"},
        ExcerptCase{"CarriageReturnCut", "ADD 1 TO x\r", 10,
                    "   12 | ADD 1 TO x\n      |          ^\n"},
        // The column after the last character: the line is incomplete.
        ExcerptCase{"PastTheEnd", "GOTO", 5, "   12 | GOTO\n      |     ^\n"},
        ExcerptCase{"TabsAsBlanks", "a\tb\tc", 5,
                    "   12 | a       b       c\n      |                 ^\n"},
        ExcerptCase{"EscapedBytes", "\x1b\x07x", 3, "   12 | \\x1b\\x07x\n      |         ^\n"},
        // A long line is cut to the part around the column.
        ExcerptCase{"LongLine", kLong, 101,
                    "   12 | ..." + kLong.substr(40, 160) + "...\n      | " + std::string(63, ' ') +
                        "^\n"}),
    [](const ::testing::TestParamInfo<ExcerptCase>& info) { return std::string(info.param.name); });

TEST(SourceExcerpt, IsLeftOutWhereNoLineIsKnown) {
    EXPECT_EQ(formatWithSource(withSource("", 1), Colour::Off), "prog.glx:12:1: error: m\n");
}

TEST(JsonReport, ListsEveryUseOfAName) {
    Diagnostic diagnostic = diagnosticOf("a.glx", "m");
    diagnostic.uses = {{"a.glx", 2, 7}, {"b.glx", 1, 3}};
    EXPECT_EQ(formatJson({diagnostic}),
              "[\n{\"file\": \"a.glx\", \"line\": 2, \"column\": 7, \"severity\": \"error\", "
              "\"message\": \"m\", \"uses\": [{\"file\": \"a.glx\", \"line\": 2, \"column\": 7}, "
              "{\"file\": \"b.glx\", \"line\": 1, \"column\": 3}]}\n]\n");
}

}  // namespace
