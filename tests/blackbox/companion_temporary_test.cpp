// The companions' temporary folders: a TMPDIR that cannot hold one is said
// to be the fault it is, and a signal that ends a tool at work leaves none
// behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/blackbox.h"

namespace fs = std::filesystem;

namespace {

struct Tool {
    const char* program;
    const char* binary;
    std::vector<std::string> arguments;
};

const Tool kTools[] = {
    {"glommerax-check", GLOMMERAX_CHECK_BINARY, {"prog.glx", "--for", "2027-01-04"}},
    {"glommerax-fit", GLOMMERAX_FIT_BINARY, {"prog.glx", "--for", "2027-01-04"}},
    {"glommerax-days", GLOMMERAX_DAYS_BINARY, {"prog.glx", "3", "--from", "2027-01-04"}},
};

void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.program; }

class UnusableTemporaryFolder : public ::testing::TestWithParam<Tool> {};

TEST_P(UnusableTemporaryFolder, IsTheMachinesFaultWithStatusTwo) {
    const Tool& tool = GetParam();
    TemporaryFolder work;
    work.write("prog.glx", "WRITE CHAR 65\n");
    work.write("a-file", "");
    struct Case {
        std::string tmpdir;
        const char* reason;
    };
    // Making a folder under a path that does not exist fails with ENOENT, and under a plain file
    // with ENOTDIR; the reasons are the system's texts for these two.
    for (const Case& row : {Case{work.file("missing"), "No such file or directory"},
                            Case{work.file("a-file"), "Not a directory"}}) {
        ProcessRun run;
        run.executable = tool.binary;
        run.arguments = tool.arguments;
        run.workingDirectory = work.path();
        run.environment.emplace_back("TMPDIR", row.tmpdir);
        ProcessResult result = runProcessAndWait(run);
        EXPECT_EQ(result.exitStatus, 2) << row.tmpdir;
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError, std::string(tool.program) +
                                            ": cannot make a temporary folder in " + row.tmpdir +
                                            ": " + row.reason + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Companions, UnusableTemporaryFolder, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<Tool>& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so the part up to the hyphen goes: "glommerax-check" becomes
                             // "check".
                             std::string name = info.param.program;
                             return name.substr(name.find('-') + 1);
                         });

// Memory that runs out is said plainly, with status 1 and no folder left
// behind. Sanitizers reserve far more address space than such a limit
// leaves, so they cannot run under one.
class OutOfMemory : public ::testing::TestWithParam<Tool> {};

TEST_P(OutOfMemory, IsSaidWithStatusOneAndLeavesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized build cannot run under a memory limit";
#endif
    const Tool& tool = GetParam();
    TemporaryFolder work;
    std::string temporary = work.file("tmp");
    fs::create_directory(temporary);
    // Two million instructions: no reading of them fits in 64 MiB.
    std::string program;
    // A line is 14 bytes, so the source is 28,000,000 bytes and by itself smaller than the bound
    // of 67,108,864.
    for (int i = 0; i < 2000000; ++i) program += "WRITE CHAR 65\n";
    work.write("prog.glx", program);
    ProcessRun run;
    run.executable = tool.binary;
    run.arguments = tool.arguments;
    run.workingDirectory = work.path();
    run.environment.emplace_back("TMPDIR", temporary);
    run.memoryLimit = 64ul << 20;
    ProcessResult result = runProcessAndWait(run);
    // An uncaught bad_alloc would end the child by SIGABRT; no signal means that it ended by
    // itself.
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError, std::string(tool.program) + ": out of memory\n");
    EXPECT_TRUE(fs::is_empty(temporary));
}

INSTANTIATE_TEST_SUITE_P(Companions, OutOfMemory, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<Tool>& info) {
                             std::string name = info.param.program;
                             return name.substr(name.find('-') + 1);
                         });

// The tool is stopped while it preprocesses: the program includes a FIFO
// that nobody writes, so opening it waits, with the private folder made.
class SignalAtWork : public ::testing::TestWithParam<std::tuple<Tool, int>> {};

TEST_P(SignalAtWork, RemovesThePrivateFolderAndEndsByTheSignal) {
    const auto& [tool, signal] = GetParam();
    TemporaryFolder work;
    std::string temporary = work.file("tmp");
    fs::create_directory(temporary);
    ASSERT_EQ(::mkfifo(work.file("waits").c_str(), 0600), 0);
    work.write("prog.glx", "WRITE CHAR 65\n##<waits.\n");
    std::string binary = tool.binary;
    pid_t child = ::fork();
    if (child == 0) {
        // The child leaves by _exit, so it neither flushes buffers copied from the test process
        // nor runs its exit handlers.
        if (::chdir(work.path().c_str()) != 0) _exit(126);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, STDIN_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        std::vector<char*> argv = {binary.data()};
        std::vector<std::string> arguments = tool.arguments;
        // Taken by reference, because argv keeps pointers into these strings and they must still
        // live when execv reads them.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // One deadline covers both the polling and the wait after the signal, 30 seconds in all.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool folderSeen = false;
    while (!folderSeen && std::chrono::steady_clock::now() < deadline) {
        // The folder of the preprocessing, once its file is open.
        for (const auto& entry : fs::directory_iterator(temporary)) {
            folderSeen = folderSeen || fs::exists(entry.path() / "program,opp");
        }
        if (!folderSeen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Not an ASSERT: returning here would skip the kill and the wait, and leave a child blocked on
    // the FIFO.
    EXPECT_TRUE(folderSeen);
    ::kill(child, signal);
    ProcessEnd end = waitForChild(child, deadline);
    EXPECT_FALSE(end.timedOut);
    // A tool that cleaned up and then called exit would fail here: its parent must see the signal
    // itself as the end.
    EXPECT_EQ(end.signal, signal);
    // The path is evaluated only when the check fails, which is when the iterator has an entry to
    // give.
    EXPECT_TRUE(fs::is_empty(temporary)) << fs::directory_iterator(temporary)->path();
}

std::vector<std::tuple<Tool, int>> signalRows() {
    std::vector<std::tuple<Tool, int>> rows;
    for (const Tool& tool : kTools) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) rows.emplace_back(tool, signal);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Companions, SignalAtWork, ::testing::ValuesIn(signalRows()),
                         [](const ::testing::TestParamInfo<std::tuple<Tool, int>>& info) {
                             std::string name = std::get<0>(info.param).program;
                             int signal = std::get<1>(info.param);
                             // Whatever is neither SIGINT nor SIGTERM is named SIGHUP, so a signal
                             // added to signalRows needs a name here, or two rows of a tool would
                             // share one.
                             return name.substr(name.find('-') + 1) + (signal == SIGINT ? "_SIGINT"
                                                                       : signal == SIGTERM
                                                                           ? "_SIGTERM"
                                                                           : "_SIGHUP");
                         });

}  // namespace
