// A line spelled like an earlier one is fitted as that one was, and counted
// again; a line that differs in a byte (a carriage return, a comment, a
// label) is fitted on its own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fit/fit_support.h"
#include "fit/fitter.h"
#include "support/interpreter_state.h"
#include "support/process_runner.h"

using fit_support::dateOf;
using fit_support::runText;

namespace {

class FitRepeatedLines : public ::testing::Test {
protected:
    void TearDown() override { resetInterpreterState(); }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(FitRepeatedLines, AreFittedAsTheirFirstSpellingAndCountedEachTime) {
    // 10 January 2027 takes neither IF-THEN nor WHILE-DO, nor lower case.
    const std::string source =
        "DECLARE CELL 1 AS counter\n"
        "DECLARE CELL 2 AS total\n"
        "COPY 3 TO counter\n"
        "IF counter > 1 THEN ADD counter TO total\n"
        "WHILE counter > 0 DO SUB 1 FROM counter\n"
        "IF counter > 1 THEN ADD counter TO total\n"
        "LINE 20: IF total > 2 THEN ADD 10 TO total\n"
        "COPY 5 TO counter\n"
        "IF counter > 1 THEN ADD counter TO total\r\n"
        "LINE 30: IF total > 2 THEN ADD 10 TO total\n"
        "WHILE counter > 2 DO SUB 1 FROM counter\n"
        "IF counter > 1 THEN ADD counter TO total // again\n"
        "WHILE counter > 0 DO SUB 1 FROM counter\n"
        "WRITE INTEGER total\n";
    TemporaryFolder work;
    work.write("repeated.glx", source);
    CalendarDate day = dateOf(2027, 1, 10);
    FitResult result = fitProgram(work.file("repeated.glx").c_str(), day);
    ASSERT_TRUE(result.fitted) << result.refusal;
    EXPECT_EQ(result.renamedNames, 2);
    EXPECT_EQ(result.rewrittenForms, 9);
    std::vector<std::string> in = linesOf(source);
    std::vector<std::string> out = linesOf(result.program);
    ASSERT_EQ(out.size(), in.size() + 1) << result.program;
    // Lines 4, 6, 9 and 12 differ only after the instruction.
    EXPECT_NE(out[3], in[3]);
    EXPECT_EQ(out[5], out[3]);
    EXPECT_EQ(out[8], out[3] + "\r");
    // The written form ends in a blank, which the comment's own blank meets.
    EXPECT_EQ(out[11], out[3] + "// again");
    EXPECT_EQ(out[12], out[4]);
    EXPECT_EQ(out[9].substr(0, 9), "LINE 30: ");
    EXPECT_EQ(out[9].substr(9), out[6].substr(9));
    EXPECT_EQ(runText(result.program, "", &day), runText(source, ""));
    EXPECT_EQ(runText(source, ""), "30 ");
}

}  // namespace
