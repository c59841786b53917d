// The companions read a source once, whatever it is: a pipe given as
// /dev/stdin or as another descriptor (as a shell's process substitution
// gives it), or a named FIFO written once. Each then answers as it answers
// for the same bytes in a plain file, and none waits for a second reading.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/blackbox.h"

namespace fs = std::filesystem;

namespace {

// Loads on every day as written, taking an instruction and a macro from a
// file that is found from the working folder, as the interpreter finds it.
const char kLoads[] =
    "##<lib\\.glx.\n"
    "COPY 72 TO CELL 1\n"
    "NEWLINE()\n";
const char kLibrary[] =
    "##:NEWLINE WRITE CHAR 10\n"
    "WRITE CHAR CELL 1\n";
// Rejected on every day, for two reasons.
const char kRejected[] = "WRITE \"hi\"\nJUNK JUNK\n";

struct Tool {
    const char* program;
    const char* binary;
    std::vector<std::string> options;
};

void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.program; }

const Tool kTools[] = {
    {"glommerax-check", GLOMMERAX_CHECK_BINARY, {"--for", "2027-01-04"}},
    {"glommerax-fit", GLOMMERAX_FIT_BINARY, {"--for", "2027-01-04"}},
    {"glommerax-days", GLOMMERAX_DAYS_BINARY, {"2", "--from", "2027-01-04"}},
};

// How the source reaches the tool: the path it is given, and the shell
// command that gives it ("$0" is the tool, "$@" its options).
struct Way {
    const char* name;
    const char* path;
    const char* command;
};

const Way kWays[] = {
    {"PipeAsStandardInput", "/dev/stdin", "cat prog.glx | exec \"$0\" /dev/stdin \"$@\""},
    {"PipeOnAnotherDescriptor", "/dev/fd/3",
     "cat prog.glx | exec \"$0\" /dev/fd/3 \"$@\" 3<&0 0</dev/null"},
    {"FifoWrittenOnce", "prog.fifo", "cat prog.glx > prog.fifo & exec \"$0\" prog.fifo \"$@\""},
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

ProcessResult runIn(const TemporaryFolder& work, const std::string& executable,
                    const std::vector<std::string>& arguments) {
    fs::create_directories(work.file("tmp"));
    ProcessRun run;
    run.executable = executable;
    run.arguments = arguments;
    run.workingDirectory = work.path();
    run.environment.emplace_back("TMPDIR", work.file("tmp"));
    // A tool that opened the source again would wait for ever: it is
    // killed, and the test fails on that rather than on any time it took.
    run.timeoutSeconds = 60;
    return runProcessAndWait(run);
}

// A writer still waiting for a reader of the FIFO is let go.
void releaseWriter(const std::string& fifo) {
    int descriptor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (descriptor >= 0) ::close(descriptor);
}

class SourceReadOnce : public ::testing::TestWithParam<std::tuple<Tool, Way>> {};

TEST_P(SourceReadOnce, AnswersAsForTheSameBytesInAFile) {
    const auto& [tool, way] = GetParam();
    for (const char* program : {kLoads, kRejected}) {
        TemporaryFolder work;
        work.write("prog.glx", program);
        work.write("lib.glx", kLibrary);
        ASSERT_EQ(::mkfifo(work.file("prog.fifo").c_str(), 0600), 0);
        std::vector<std::string> fromFile = tool.options;
        fromFile.insert(fromFile.begin(), "prog.glx");
        ProcessResult expected = runIn(work, tool.binary, fromFile);
        std::vector<std::string> throughShell = {"-c", way.command, tool.binary};
        throughShell.insert(throughShell.end(), tool.options.begin(), tool.options.end());
        ProcessResult got = runIn(work, "/bin/sh", throughShell);
        releaseWriter(work.file("prog.fifo"));
        ASSERT_FALSE(got.timedOut) << "it waited for a second reading of " << way.path;
        EXPECT_EQ(got.exitStatus, expected.exitStatus) << program;
        EXPECT_EQ(got.standardOutput, replaced(expected.standardOutput, "prog.glx", way.path));
        EXPECT_EQ(got.standardError, replaced(expected.standardError, "prog.glx", way.path));
        EXPECT_TRUE(fs::is_empty(work.file("tmp")));
    }
}

// What is printed must be what was read: the fit prints a source that loads
// as written, which only a reading that kept it can do.
TEST(SourceReadOnce, TheFitPrintsTheSourceItReadFromAPipe) {
    TemporaryFolder work;
    work.write("prog.glx", kLoads);
    work.write("lib.glx", kLibrary);
    ProcessResult got = runIn(
        work, "/bin/sh", {"-c", kWays[0].command, GLOMMERAX_FIT_BINARY, "--for", "2027-01-04"});
    EXPECT_EQ(got.exitStatus, 0);
    EXPECT_EQ(got.standardOutput, kLoads);
    EXPECT_EQ(got.standardError, "glommerax-fit: /dev/stdin loads as written on that day\n");
}

INSTANTIATE_TEST_SUITE_P(Companions, SourceReadOnce,
                         ::testing::Combine(::testing::ValuesIn(kTools),
                                            ::testing::ValuesIn(kWays)),
                         [](const ::testing::TestParamInfo<std::tuple<Tool, Way>>& info) {
                             std::string name = std::get<0>(info.param).program;
                             return name.substr(name.find('-') + 1) + std::get<1>(info.param).name;
                         });

}  // namespace
