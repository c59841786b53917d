// The preprocessed output file beside the source, when one is there already
// from an earlier run: whatever it held must never show.
#include <gtest/gtest.h>

#include <string>

#include "support/blackbox.h"
#include "support/process_runner.h"
#include "support/repeated_text.h"

namespace {

constexpr const char kDate[] = "2020-04-05";

struct EarlierOutputCase {
    const char* name;
    std::string earlier;  // what prog.glx,opp holds before the run
    std::string source;   // prog.glx, or none for a source that is missing
    std::string printed;
    std::string output;  // what prog.glx,opp holds after the run
};

class EarlierOutput : public ::testing::TestWithParam<EarlierOutputCase> {};

TEST_P(EarlierOutput, IsReplacedWhole) {
    const EarlierOutputCase& row = GetParam();
    TemporaryFolder work;
    work.write("prog.glx,opp", row.earlier);
    if (!row.source.empty()) work.write("prog.glx", row.source);
    ProcessResult result = runInterpreter({"prog.glx"}, kDate, work.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, row.printed);
    EXPECT_EQ(work.read("prog.glx,opp"), row.output);
}

const std::string kLongerEarlier = repeated("WRITE CHAR 66\n", 1000);

INSTANTIATE_TEST_SUITE_P(
    Runs, EarlierOutput,
    ::testing::Values(
        EarlierOutputCase{"LongerThanTheNewOne", kLongerEarlier, "WRITE CHAR 65\n", "A",
                          "WRITE CHAR 65\n"},
        EarlierOutputCase{"ShorterThanTheNewOne", "STOP\n", "WRITE CHAR 65\nWRITE CHAR 67\n", "AC",
                          "WRITE CHAR 65\nWRITE CHAR 67\n"},
        EarlierOutputCase{"AsLongAsTheNewOne", "WRITE CHAR 66\n", "WRITE CHAR 65\n", "A",
                          "WRITE CHAR 65\n"},
        // The output file is opened first, so a missing source leaves it empty.
        EarlierOutputCase{"OfAMissingSource", kLongerEarlier, "",
                          "*** ERROR, unable to open file prog.glx for reading"
                          "UNABLE TO READ FILE prog.glx",
                          ""},
        // A bad line ends the run: the lines before it stay, and nothing else.
        EarlierOutputCase{"OfARunThatFails", kLongerEarlier, "WRITE CHAR 65\n##X\n",
                          "*** ERROR, unknown preprocessor directive \"##X\" in line 2."
                          "UNABLE TO READ FILE prog.glx",
                          "WRITE CHAR 65\n"},
        // An include of the output file itself reads only what this run has
        // written out so far, here nothing: the earlier text would fail at
        // its first line.
        EarlierOutputCase{"OfASourceThatIncludesIt", "##X\n" + kLongerEarlier,
                          "WRITE CHAR 65\n##<prog\\.glx,opp.\n", "A", "WRITE CHAR 65\n\r\n"}),
    [](const ::testing::TestParamInfo<EarlierOutputCase>& info) { return info.param.name; });

}  // namespace
