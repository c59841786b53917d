// The companions' standard output is their product: when it cannot be
// written whole, they say so and end with status 1, and the fit leaves a file
// it was writing as it found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/blackbox.h"

namespace fs = std::filesystem;

namespace {

// Loads on every day as written, so the fit prints it unchanged; long
// enough to pass any buffer.
std::string longProgram(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "WRITE CHAR 65\n";
    return text;
}

// The limit on file sizes, and what the output file holds before the run: a
// program of 100 lines, 1400 bytes, fits below the limit as the tools' own
// files, but not behind what the file already holds.
constexpr unsigned long kFileSizeLimit = 4096;
const std::string kHeldBefore(3000, '.');

enum class Output { FullDevice, Closed, LimitedFile };

struct OutputCase {
    const char* name;
    const char* binary;
    const char* program;  // the tool's name in its message
    std::vector<std::string> arguments;
    Output output;
    const char* error;
};

void PrintTo(const OutputCase& row, std::ostream* out) { *out << row.name; }

const char kFull[] = "No space left on device";
const char kClosed[] = "Bad file descriptor";
const char kTooLarge[] = "File too large";

class FailingStandardOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(FailingStandardOutput, IsAnErrorWithTheReason) {
    const OutputCase& row = GetParam();
    TemporaryFolder work;
    work.write("prog.glx", longProgram(row.output == Output::LimitedFile ? 100 : 5000));
    ProcessRun run;
    run.executable = row.binary;
    run.arguments = row.arguments;
    run.workingDirectory = work.path();
    switch (row.output) {
        case Output::FullDevice:
            if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
            run.standardOutputTo = "/dev/full";
            break;
        case Output::Closed:
            run.closeStandardOutput = true;
            break;
        case Output::LimitedFile:
            work.write("out.glx", kHeldBefore);
            run.standardOutputTo = work.file("out.glx");
            run.appendStandardOutput = true;
            run.fileSizeLimit = kFileSizeLimit;
            break;
    }
    ProcessResult result = runProcessAndWait(run);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.standardError.find(std::string(row.program) + ": write error: " + row.error),
              std::string::npos)
        << result.standardError;
    // Nothing is called a success.
    EXPECT_EQ(result.standardError.find("fitted"), std::string::npos) << result.standardError;
    EXPECT_EQ(result.standardError.find("loads as written"), std::string::npos)
        << result.standardError;
    // The fit takes back what it wrote; the file holds what it held.
    if (row.output == Output::LimitedFile) {
        EXPECT_EQ(readWholeFile(work.file("out.glx")), kHeldBefore);
    }
}

const std::vector<std::string> kFit = {"prog.glx", "--for", "2027-01-04"};
const std::vector<std::string> kCheck = {"prog.glx", "bad.glx", "--for", "2027-01-04"};
const std::vector<std::string> kDays = {"prog.glx", "400", "--from", "2027-01-01"};
const std::vector<std::string> kRun = {"--run", "2027-01-04", "prog.glx"};

INSTANTIATE_TEST_SUITE_P(
    Companions, FailingStandardOutput,
    ::testing::Values(OutputCase{"FitToFullDevice", GLOMMERAX_FIT_BINARY, "glommerax-fit", kFit,
                                 Output::FullDevice, kFull},
                      OutputCase{"FitToClosedOutput", GLOMMERAX_FIT_BINARY, "glommerax-fit", kFit,
                                 Output::Closed, kClosed},
                      OutputCase{"FitToFileThatCannotGrow", GLOMMERAX_FIT_BINARY, "glommerax-fit",
                                 kFit, Output::LimitedFile, kTooLarge},
                      OutputCase{"FitHelpToFullDevice",
                                 GLOMMERAX_FIT_BINARY,
                                 "glommerax-fit",
                                 {"--help"},
                                 Output::FullDevice,
                                 kFull},
                      OutputCase{"CheckToFullDevice", GLOMMERAX_CHECK_BINARY, "glommerax-check",
                                 kCheck, Output::FullDevice, kFull},
                      OutputCase{"CheckToClosedOutput", GLOMMERAX_CHECK_BINARY, "glommerax-check",
                                 kCheck, Output::Closed, kClosed},
                      OutputCase{"DaysToFullDevice", GLOMMERAX_DAYS_BINARY, "glommerax-days", kDays,
                                 Output::FullDevice, kFull},
                      OutputCase{"DaysToClosedOutput", GLOMMERAX_DAYS_BINARY, "glommerax-days",
                                 kDays, Output::Closed, kClosed},
                      OutputCase{"DaysRunToFullDevice", GLOMMERAX_DAYS_BINARY, "glommerax-days",
                                 kRun, Output::FullDevice, kFull}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

}  // namespace
