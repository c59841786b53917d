/*
 * Writes known bytes to a temporary file, reads them back with readProgramText and compares the
 * text. The rows concern what happens at the edges of the pieces the reader works in, and at NUL
 * bytes inside them.
 */
#include "driver/program_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/interpreter_state.h"
#include "support/process_runner.h"

namespace {

std::string textOf(const std::string& content) {
    TemporaryFolder work;
    work.write("prog.glx,opp", content);
    std::FILE* file = std::fopen(work.file("prog.glx,opp").c_str(), "rt");
    EXPECT_NE(file, nullptr);
    std::string text;
    // Output is captured around the read so that a message printed along with a correct text also
    // fails the test.
    CapturedOutput output;
    EXPECT_TRUE(readProgramText(file, text));
    EXPECT_EQ(output.take(), "");
    std::fclose(file);
    return text;
}

struct TextCase {
    const char* name;
    std::string content;
    std::string text;
};

class ProgramText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProgramText, IsWhatReadingByPiecesGives) {
    EXPECT_EQ(textOf(GetParam().content), GetParam().text);
}

// With its line feed this is 5001 bytes, so it spans several pieces of 1023 and must come back
// joined without a gap.
const std::string kLongLine = std::string(5000, 'x') + "\n";

// The length 9 is given because a string built from the bare literal would stop at the NUL. In the
// last row the first piece holds 1000 x, the NUL and 22 y, which makes 1023; those 22 are lost and
// the other 78 arrive with the next piece.
INSTANTIATE_TEST_SUITE_P(
    Files, ProgramText,
    ::testing::Values(
        TextCase{"Empty", "", ""},
        TextCase{"Lines", "STOP\n\nWRITE CHAR 65", "STOP\n\nWRITE CHAR 65"},
        TextCase{"LongerThanManyPieces", kLongLine + kLongLine, kLongLine + kLongLine},
        // The rest of a piece behind a NUL is dropped; the next
        // piece starts after its line feed, or 1023 bytes on.
        TextCase{"NulCutsItsPiece", std::string("AB\0CD\nEF\n", 9), "ABEF\n"},
        TextCase{"NulInALongLine",
                 std::string(1000, 'x') + std::string("\0", 1) + std::string(100, 'y') + "\n",
                 std::string(1000, 'x') + std::string(100 - 22, 'y') + "\n"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
