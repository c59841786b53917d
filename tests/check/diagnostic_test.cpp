#include "check/diagnostic.h"

#include <gtest/gtest.h>

#include <string>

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
    Diagnostic diagnostic = diagnosticOf("a\nb.glx", "\"\x1b]0;owned\x07\" \xc2\x9b \xff caf\xc3\xa9");
    EXPECT_EQ(formatDiagnostic(diagnostic),
              "a\\x0ab.glx:2:7: error: \"\\x1b]0;owned\\x07\" \\xc2\\x9b \\xff caf\xc3\xa9");
}

TEST(JsonReport, KeepsValidUtf8AndReplacesTheRest) {
    std::string json = formatJson({diagnosticOf("\xc3\xa9.glx", "\"x\\\" \x1b \x7f \xff\xfe")});
    EXPECT_EQ(json,
              "[\n{\"file\": \"\xc3\xa9.glx\", \"line\": 2, \"column\": 7, \"severity\": \"error\", "
              "\"message\": \"\\\"x\\\\\\\" \\u001b \\u007f \xef\xbf\xbd\xef\xbf\xbd\"}\n]\n");
}

}  // namespace
