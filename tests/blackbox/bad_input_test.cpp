// Inputs that no one means to give: sources too large or too odd to keep as
// fixture files, paths the process may not use, and standard output that
// fails or goes away. Whatever happens, the interpreter prints exactly what
// is expected, exits with status 0, is not killed by a signal, writes nothing
// to standard error and ends in time. docs/bad-input.md lists every row.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/blackbox.h"
#include "support/process_runner.h"
#include "support/repeated_text.h"

namespace fs = std::filesystem;

namespace {

// Days on which no identifier rule applies. The first allows GOTO, IF-THEN,
// WHILE-DO and DO-UNTIL, the second GOSUB and IF-THEN.
constexpr const char kDate[] = "2020-04-05";
constexpr const char kGosubDate[] = "2020-02-17";

constexpr size_t kPieceLength = 10239;
constexpr const char kEntry[] = "UNABLE TO READ FILE prog.glx";

std::string lineMessage(long line, const std::string& text) {
    return "ERROR in line " + std::to_string(line) + " : user lacks knowledge, probably\n>> \"" +
           text + "\"";
}

void expectCleanEnd(const ProcessResult& result) {
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, "");
}

// ---------------------------------------------------------------------------
// Sources generated at run time, each run as prog.glx.

struct GeneratedSource {
    const char* name;
    const char* date;
    std::function<std::string()> source;
    std::function<std::string()> expected;
};

void PrintTo(const GeneratedSource& row, std::ostream* out) { *out << row.name; }

// A line of exactly 1 MB in which every piece the preprocessor reads on its
// own starts with an instruction: each piece is a line of its own.
std::string megabyteLineOfPieces() {
    const size_t size = size_t{1} << 20;
    std::string piece = "WRITE CHAR 66";
    piece.resize(kPieceLength, ' ');
    std::string line = repeated(piece, size / kPieceLength + 1);
    line.resize(size);
    return line + "\n";
}

// The first piece of a 1 MB string literal has no closing quote.
std::string megabyteLiteral() {
    return "COPY \"" + std::string(size_t{1} << 20, 'x') + "\" TO CELL 1\n";
}

std::string megabyteLiteralMessage() {
    std::string firstPiece = "COPY \"" + std::string(kPieceLength - 6, 'x');
    return lineMessage(1, firstPiece) + kEntry;
}

std::string millionInstructionLines() {
    return repeated("ADD 1 TO CELL 0\n", 999999) + "WRITE INTEGER CELL 0\n";
}

std::string millionLinesEndingInAnError() {
    return repeated("// a comment\n\n", 499999) + "\nNONSENSE\n";
}

// The deepest nesting that one line holds: 1022 IFs and 929 DOs.
std::string deepestIfInALine() { return repeated("IF 1 THEN ", 1022) + "WRITE CHAR 65\n"; }

std::string deepestDoInALine() {
    return repeated("DO ", 929) + "WRITE CHAR 66" + repeated(" UNTIL 1", 929) + "\n";
}

// Every level of the recursion holds a thousand bodies, which nest nothing:
// the recursion goes on to the subroutine bound, and ends there.
std::string subroutineCallingItselfFromDeepBodies() {
    return "LINE 1: " + repeated("IF 1 THEN ", 1000) + "GOSUB 1\n";
}

// A hundred thousand macros whose names start alike, and a line that looks
// for them at every position of every pass until the pass bound.
std::string manyMacrosAndALineThatExpandsForever() {
    std::string source;
    for (int i = 0; i < 100000; ++i) source += "##:A" + std::to_string(i) + " x\n";
    return source + "##:F F(#0)\nF(1)" + std::string(9000, 'A') + "\n";
}

std::string endlessExpansionMessage() {
    return std::string("*** ERROR, line 100002 still expands after 1000 passes.") + kEntry;
}

// A body that refers two thousand times to the last of five thousand empty
// arguments, and calls itself again with all of them.
std::string thousandsOfReferences() {
    return "##:F F(#0..n)" + repeated("#4999", 2000) + "\nF(" + std::string(4999, ',') + ")\n";
}

std::string thousandsOfReferencesMessage() {
    return std::string("*** ERROR, line 2 still expands after 1000 passes.") + kEntry;
}

// The output file read back while it is written: every line read is written
// again behind what is still to be read.
std::string sourceIncludingItsOwnOutput() {
    return repeated("WRITE CHAR 65\n", 2000) + "##<prog\\.glx,opp.\n";
}

std::string outputBoundMessage() {
    return std::string("*** ERROR, the preprocessed program is larger than 67108863 bytes") +
           kEntry;
}

// One IF more, and the innermost instruction no longer fits the first piece.
std::string ifOneLevelTooDeepForALine() { return repeated("IF 1 THEN ", 1023) + "WRITE CHAR 65\n"; }

std::string ifOneLevelTooDeepMessage() {
    return lineMessage(1, ifOneLevelTooDeepForALine().substr(0, kPieceLength)) + kEntry;
}

class GeneratedSources : public ::testing::TestWithParam<GeneratedSource> {};

TEST_P(GeneratedSources, PrintExactlyTheExpectedOutputAndEndCleanly) {
    const GeneratedSource& row = GetParam();
    TemporaryFolder work;
    work.write("prog.glx", row.source());
    ProcessResult result = runInterpreter({"prog.glx"}, row.date, work.path());
    expectCleanEnd(result);
    std::string expected = row.expected();
    EXPECT_EQ(result.standardOutput.size(), expected.size());
    EXPECT_TRUE(result.standardOutput == expected) << result.standardOutput.substr(0, 300);
}

std::function<std::string()> printing(const char* text) {
    return [text] { return std::string(text); };
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GeneratedSources,
    ::testing::Values(
        GeneratedSource{"MegabyteLineIsReadInPiecesThatAreLinesOfTheirOwn", kDate,
                        megabyteLineOfPieces, [] { return std::string(103, 'B'); }},
        GeneratedSource{"MegabyteLiteralFailsInItsFirstPiece", kDate, megabyteLiteral,
                        megabyteLiteralMessage},
        GeneratedSource{"MillionInstructionLinesRun", kDate, millionInstructionLines,
                        printing("999999 ")},
        GeneratedSource{"MillionLinesAreCounted", kDate, millionLinesEndingInAnError,
                        [] { return lineMessage(1000000, "NONSENSE") + kEntry; }},
        GeneratedSource{"DeepestIfThatFitsALine", kDate, deepestIfInALine, printing("A")},
        GeneratedSource{"DeepestDoThatFitsALine", kDate, deepestDoInALine, printing("B")},
        GeneratedSource{"IfOneLevelTooDeepForALine", kDate, ifOneLevelTooDeepForALine,
                        ifOneLevelTooDeepMessage},
        GeneratedSource{"ManyMacrosDoNotSlowALineThatExpandsForever", kDate,
                        manyMacrosAndALineThatExpandsForever, endlessExpansionMessage},
        GeneratedSource{"ThousandsOfReferencesToThousandsOfArguments", kDate, thousandsOfReferences,
                        thousandsOfReferencesMessage},
        GeneratedSource{"SourceIncludingItsOwnOutputFile", kDate, sourceIncludingItsOwnOutput,
                        outputBoundMessage},
        GeneratedSource{"SubroutineCallingItselfFromDeepBodiesStopsAtTheBound", kGosubDate,
                        subroutineCallingItselfFromDeepBodies,
                        printing("ERROR, SUBROUTINES NESTED TOO DEEPLY")}),
    [](const ::testing::TestParamInfo<GeneratedSource>& info) { return info.param.name; });

// Forty files, each including the next one twice: the last one's ten
// thousand lines would be written 2^40 times over. The output stops where the
// loader would no longer take it.
TEST(IncludedFiles, ThatWouldWriteWithoutEndStopAtTheLoadersBound) {
    TemporaryFolder work;
    for (int i = 0; i < 40; ++i) {
        std::string next = "##<f" + std::to_string(i + 1) + ".\n";
        work.write("f" + std::to_string(i), next + next);
    }
    work.write("f40", repeated("WRITE CHAR 65\n", 10000));
    work.write("prog.glx", "##<f0.\n");
    ProcessResult result = runInterpreter({"prog.glx"}, kDate, work.path());
    expectCleanEnd(result);
    EXPECT_EQ(result.standardOutput, outputBoundMessage());
    EXPECT_LE(fs::file_size(work.file("prog.glx,opp")), 67108863u);
}

// ---------------------------------------------------------------------------
// Paths the process cannot use as they stand.

TEST(OddPaths, ASourcePathLongerThanTheSystemAllowsFailsAtTheOutputFile) {
    TemporaryFolder work;
    std::string path(5000, 'a');
    ProcessResult result = runInterpreter({path}, kDate, work.path());
    expectCleanEnd(result);
    EXPECT_EQ(result.standardOutput, "*** ERROR, unable to open file " + path +
                                         ",opp for writingUNABLE TO READ FILE " + path);
}

TEST(OddPaths, AnEmptyPathLeavesAnOutputFileNamedCommaOpp) {
    TemporaryFolder work;
    ProcessResult result = runInterpreter({""}, kDate, work.path());
    expectCleanEnd(result);
    EXPECT_EQ(result.standardOutput,
              "*** ERROR, unable to open file  for readingUNABLE TO READ FILE ");
    EXPECT_TRUE(fs::exists(work.file(",opp")));
}

// A full disk: every write to the output file fails.
TEST(OddPaths, AnOutputFileThatCannotBeWrittenWholeFailsTheLoad) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TemporaryFolder work;
    work.write("prog.glx", "WRITE CHAR 65\n");
    fs::create_symlink("/dev/full", work.file("prog.glx,opp"));
    ProcessResult result = runInterpreter({"prog.glx"}, kDate, work.path());
    expectCleanEnd(result);
    EXPECT_EQ(result.standardOutput,
              std::string("*** ERROR, unable to write file prog.glx,opp") + kEntry);
}

// Permissions do not stop root, so under root the interpreter runs without
// the capabilities that override them.
struct Permission {
    const char* name;
    const char* target;  // "." for the folder, else the source
    fs::perms permissions;
    const char* expected;
};

void PrintTo(const Permission& row, std::ostream* out) { *out << row.name; }

class Permissions : public ::testing::TestWithParam<Permission> {};

TEST_P(Permissions, ArePassedOnAsTheMessageOfTheFileThatFailed) {
    const Permission& row = GetParam();
    TemporaryFolder work;
    fs::create_directory(work.file("sub"));
    work.write("sub/prog.glx", "WRITE CHAR 65\n");
    fs::permissions(work.file(std::string("sub/") + row.target), row.permissions);
    ProcessRun run;
    run.executable = testBinary();
    run.arguments = {"sub/prog.glx"};
    run.workingDirectory = work.path();
    run.environment.emplace_back("GLOMMERAX_TEST_DATE", kDate);
    run.heldToPermissions = true;
    ProcessResult result = runProcessAndWait(run);
    ASSERT_NE(result.exitStatus, 125) << "the capabilities that override permissions stayed";
    fs::permissions(work.file("sub"), fs::perms::owner_all);
    expectCleanEnd(result);
    EXPECT_EQ(result.standardOutput, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Permissions,
    ::testing::Values(Permission{"FolderNotWritable", ".",
                                 fs::perms::owner_read | fs::perms::owner_exec,
                                 "*** ERROR, unable to open file sub/prog.glx,opp for writing"
                                 "UNABLE TO READ FILE sub/prog.glx"},
                      Permission{"SourceNotReadable", "prog.glx", fs::perms::none,
                                 "*** ERROR, unable to open file sub/prog.glx for reading"
                                 "UNABLE TO READ FILE sub/prog.glx"}),
    [](const ::testing::TestParamInfo<Permission>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Standard output that fails or goes away while a program writes forever.

constexpr const char kWritesForever[] = "WHILE 1 DO WRITE CHAR 65\n";

struct StreamOutcome : ProcessEnd {
    std::string received;
    std::string standardError;
};

// Where the interpreter's standard output goes, and the limits it runs under.
struct OutputSetup {
    std::string device;        // a file of the folder or a device; empty for a pipe
    size_t bytesToRead = 0;    // read from the pipe before it is closed
    rlim_t fileSizeLimit = 0;  // 0 for none
    rlim_t memoryLimit = 0;    // address space; 0 for none
};

// Runs the interpreter on prog.glx as `setup` says. SIGPIPE and SIGXFSZ are
// set back to their defaults in the child, so a process that does not guard
// against them would die of them.
StreamOutcome runWithOutputOn(const std::string& folder, const OutputSetup& setup) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const std::string& device = setup.device;
    int channel[2] = {-1, -1};
    if (device.empty() && ::pipe(channel) != 0) return {};
    std::string errorPath = folder + "/stderr";
    std::string binary = testBinary();
    pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        if (setup.fileSizeLimit > 0) {
            rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.memoryLimit > 0) {
            rlimit limit{setup.memoryLimit, setup.memoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (::chdir(folder.c_str()) != 0) _exit(126);
        ::setenv("GLOMMERAX_TEST_DATE", kDate, 1);
        int in = ::open("/dev/null", O_RDONLY);
        int out = device.empty() ? channel[1]
                                 : ::open(device.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (device.empty()) ::close(channel[0]);
        char* argv[] = {binary.data(), const_cast<char*>("prog.glx"), nullptr};
        ::execv(binary.c_str(), argv);
        _exit(127);
    }
    StreamOutcome outcome;
    if (device.empty()) {
        ::close(channel[1]);
        char buffer[4096];
        while (outcome.received.size() < setup.bytesToRead &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd readable{channel[0], POLLIN, 0};
            if (::poll(&readable, 1, 100) <= 0) continue;
            size_t wanted = std::min(sizeof buffer, setup.bytesToRead - outcome.received.size());
            ssize_t got = ::read(channel[0], buffer, wanted);
            if (got <= 0) break;
            outcome.received.append(buffer, static_cast<size_t>(got));
        }
        ::close(channel[0]);
    }
    static_cast<ProcessEnd&>(outcome) = waitForChild(child, deadline);
    outcome.standardError = readWholeFile(errorPath);
    return outcome;
}

struct OutputRow {
    const char* name;
    const char* device;
    size_t bytesToRead;
    rlim_t fileSizeLimit;
};

void PrintTo(const OutputRow& row, std::ostream* out) { *out << row.name; }

class FailingOutput : public ::testing::TestWithParam<OutputRow> {};

TEST_P(FailingOutput, EndsTheProgramQuietlyWithStatusZero) {
    const OutputRow& row = GetParam();
    if (row.device[0] == '/' && !fs::exists(row.device)) GTEST_SKIP() << "no " << row.device;
    TemporaryFolder work;
    work.write("prog.glx", kWritesForever);
    StreamOutcome outcome =
        runWithOutputOn(work.path(), {row.device, row.bytesToRead, row.fileSizeLimit, 0});
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_EQ(outcome.received, std::string(row.bytesToRead, 'A'));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailingOutput,
    ::testing::Values(OutputRow{"PipeClosedBeforeAnyByteIsRead", "", 0, 0},
                      OutputRow{"PipeClosedAfterAFewBytes", "", 5, 0},
                      OutputRow{"PipeClosedAfterMoreThanABufferful", "", 200000, 0},
                      OutputRow{"FullDevice", "/dev/full", 0, 0},
                      OutputRow{"FileThatReachesTheFileSizeLimit", "stdout.txt", 0, 100000}),
    [](const ::testing::TestParamInfo<OutputRow>& info) { return info.param.name; });

// A limit on the size of files: the output file passes it as it would fill
// a disk.
TEST(FileSizeLimit, IsReportedForTheOutputFileAsAFullDiskIs) {
    TemporaryFolder work;
    work.write("prog.glx", repeated("WRITE CHAR 65\n", 1000));
    StreamOutcome outcome = runWithOutputOn(work.path(), {"", SIZE_MAX, 4096, 0});
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_EQ(outcome.received,
              std::string("*** ERROR, unable to write file prog.glx,opp") + kEntry);
}

// A limit on memory that a large program passes: its text alone is 16 MB,
// and loaded its million instructions take some 60 MiB. Sanitizers reserve
// far more address space than any such limit leaves, so they cannot run
// under one.
TEST(MemoryLimit, EndsALoadThatPassesItWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized build cannot run under a memory limit";
#endif
    TemporaryFolder work;
    work.write("prog.glx", millionInstructionLines());
    StreamOutcome outcome = runWithOutputOn(work.path(), {"", SIZE_MAX, 0, rlim_t{48} << 20});
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardError, "");
    EXPECT_EQ(outcome.received, "ERROR, OUT OF MEMORY");
}

}  // namespace
