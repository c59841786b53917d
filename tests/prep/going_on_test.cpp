// The companions' preprocessing goes on past a line that fails: that line
// stands empty and the lines after it are written, while the run still
// fails and prints what the interpreter prints, which stops at the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prep/prep_run.h"
#include "reading/program_reading.h"

namespace {

struct GoingOnCase {
    const char* name;
    std::string source;
    std::vector<PrepFile> files;
    // The text read on, and how many of the preprocessor's messages it met.
    std::string text;
    size_t messages;
};

void PrintTo(const GoingOnCase& c, std::ostream* out) { *out << c.name; }

class GoingOn : public ::testing::TestWithParam<GoingOnCase> {};

TEST_P(GoingOn, LeavesTheFailedLineEmptyAndPrintsWhatTheInterpreterPrints) {
    const GoingOnCase& c = GetParam();
    WorkingFolder work;
    work.folder().write("prog.glx", c.source);
    for (const PrepFile& file : c.files) work.folder().write(file.name, file.content);
    PrivateText stopping;
    preprocessPrivately("prog.glx", nullptr, stopping);
    ProgramReading reading("prog.glx");
    reading.preprocess();
    const PrivateText& goingOn = reading.source;
    EXPECT_FALSE(goingOn.preprocessed);
    EXPECT_FALSE(stopping.preprocessed);
    EXPECT_EQ(goingOn.messages, stopping.messages);
    EXPECT_EQ(goingOn.text.compare(0, stopping.text.size(), stopping.text), 0)
        << "what the interpreter would read comes first";
    EXPECT_EQ(goingOn.text, c.text);
    EXPECT_EQ(reading.map.messages.size(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoingOn,
    ::testing::Values(GoingOnCase{"AnUnknownDirective", "A\n##%x\nB\n", {}, "A\n\nB\n", 1},
                      GoingOnCase{"TwoFailedLines", "##%x\nB\n##%y\nC\n", {}, "\nB\n\nC\n", 2},
                      // What the lines before did stands: the macro is still defined.
                      GoingOnCase{"MacrosStand", "##:M 7\n##%x\nM()\n", {}, "\n\n7\n", 1},
                      GoingOnCase{"AMissingInclude", "##<missing.\nB\n", {}, "\nB\n", 1},
                      GoingOnCase{"InAnIncludedFile",
                                  "##<lib.\nC\n",
                                  {{"lib", "L1\n##%z\nL3\n"}},
                                  "L1\n\nL3\n\r\nC\n",
                                  1},
                      // An include too deep ends the run: read on, every level that
                      // includes the file again would meet it again.
                      GoingOnCase{
                          "AnIncludeTooDeep", "##<prog\\.glx.\n##<prog\\.glx.\nB\n", {}, "", 1}),
    PrepCaseName());

}  // namespace
