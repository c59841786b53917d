// The companions on sources of a size the interpreter takes in its stride:
// a long run of empty lines costs them next to nothing a line, and a source
// without end stops where the interpreter stops, with its message. Both run
// under a bound on the child's memory that the records of every line would
// pass many times over; sanitizers reserve far more address space than such
// a bound leaves, so they cannot run under one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lang/messages.h"
#include "prep/preprocessor.h"
#include "support/blackbox.h"

namespace fs = std::filesystem;

namespace {

struct Tool {
    const char* program;
    const char* binary;
    std::vector<std::string> options;
    // Its status for a source that does not load.
    int rejectedStatus;
};

void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.program; }

const Tool kTools[] = {
    {"glommerax-check", GLOMMERAX_CHECK_BINARY, {"--for", "2027-01-04"}, 1},
    {"glommerax-fit", GLOMMERAX_FIT_BINARY, {"--for", "2027-01-04"}, 1},
    {"glommerax-days", GLOMMERAX_DAYS_BINARY, {"2", "--from", "2027-01-04"}, 0},
};

std::string toolName(const ::testing::TestParamInfo<Tool>& info) {
    std::string name = info.param.program;
    return name.substr(name.find('-') + 1);
}

ProcessResult runOn(const Tool& tool, const std::string& source, const TemporaryFolder& work,
                    unsigned long memoryLimit) {
    fs::create_directories(work.file("tmp"));
    ProcessRun run;
    run.executable = tool.binary;
    run.arguments = tool.options;
    run.arguments.insert(run.arguments.begin(), source);
    run.workingDirectory = work.path();
    run.environment.emplace_back("TMPDIR", work.file("tmp"));
    run.memoryLimit = memoryLimit;
    // A tool that never ended is killed; the test fails on that, never on
    // the time it took.
    run.timeoutSeconds = 600;
    return runProcessAndWait(run);
}

class ManyEmptyLines : public ::testing::TestWithParam<Tool> {};

// Sixteen million lines: a record of each would need gigabytes.
TEST_P(ManyEmptyLines, LoadWithinAFewTimesTheirSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized build cannot run under a memory limit";
#endif
    const Tool& tool = GetParam();
    TemporaryFolder work;
    const std::string program(16u << 20, '\n');
    work.write("prog.glx", program);
    ProcessResult result = runOn(tool, "prog.glx", work, 512ul << 20);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    if (std::string(tool.program) == "glommerax-fit") {
        EXPECT_TRUE(result.standardOutput == program) << "the source is printed as it is";
    }
    EXPECT_TRUE(fs::is_empty(work.file("tmp")));
}

INSTANTIATE_TEST_SUITE_P(Companions, ManyEmptyLines, ::testing::ValuesIn(kTools), toolName);

class SourceWithoutEnd : public ::testing::TestWithParam<Tool> {};

// /dev/zero gives empty lines for ever: the preprocessing stops where its
// output would pass what the loader reads, as the interpreter's does.
TEST_P(SourceWithoutEnd, EndsWithTheInterpretersMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized build cannot run under a memory limit";
#endif
    const Tool& tool = GetParam();
    TemporaryFolder work;
    char message[160];
    std::snprintf(message, sizeof message, messages::kOutputTooLarge,
                  static_cast<long>(Preprocessor::kMaxOutputSize));
    std::string said = message;
    ProcessResult result = runOn(tool, "/dev/zero", work, 1ul << 30);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, tool.rejectedStatus);
    // The check and the days say it without the interpreter's prefix.
    std::string text = said.substr(std::string(messages::kPreprocessorError).size());
    std::string printed = result.standardOutput + result.standardError;
    EXPECT_NE(printed.find(text), std::string::npos) << printed;
    EXPECT_TRUE(fs::is_empty(work.file("tmp")));
}

INSTANTIATE_TEST_SUITE_P(Companions, SourceWithoutEnd, ::testing::ValuesIn(kTools), toolName);

}  // namespace
