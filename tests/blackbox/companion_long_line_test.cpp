// The fit and glommerax-days on a line longer than the preprocessor reads
// at once: a place in it is said by the file's line and the column counted
// in the whole line, while the program's own line counts its pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "prep/preprocessor.h"
#include "support/process_runner.h"

namespace {

constexpr auto kPiece = static_cast<size_t>(Preprocessor::kLineCapacity - 1);

// The instruction stands two blanks into the line's second piece, at
// column kPiece + 3.
std::string programWithLongLine(const std::string& secondPiece) {
    std::string first = "WRITE INTEGER 1";
    return first + std::string(kPiece - first.size(), ' ') + "  " + secondPiece +
           "\nWRITE INTEGER 2\n";
}

struct PlaceCase {
    const char* name;
    const char* binary;
    std::vector<std::string> arguments;
    std::string program;
    // Lines the tool must print, on either output.
    std::vector<std::string> lines;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// 2024-08-02 allows no GOTO, and nothing else does what it does.
const PlaceCase kCases[] = {
    {"TheFitsRefusal",
     GLOMMERAX_FIT_BINARY,
     {"prog.glx", "--for", "2024-08-02"},
     programWithLongLine("GOTO 1"),
     {"glommerax-fit: prog.glx:1:10242: GOTO is not allowed on 2024-08-02, and nothing else does "
      "what it does (program line 2)"}},
    {"TheDaysReasons",
     GLOMMERAX_DAYS_BINARY,
     {"prog.glx", "1", "--from", "2024-08-02"},
     programWithLongLine("GOTO 1"),
     {"    prog.glx:1:10242: instructions of type GOTO are not allowed on 2024-08-02; the day "
      "allows GOSUB instead (program line 2)",
      "    not even once fitted: prog.glx:1:10242: GOTO is not allowed on 2024-08-02, and nothing "
      "else does what it does (program line 2)"}},
    {"TheRunsMessages",
     GLOMMERAX_DAYS_BINARY,
     {"--run", "2024-08-02", "--trace-errors", "prog.glx"},
     programWithLongLine("MOD 0 BY CELL 2"),
     {"prog.glx:1:10242: HEY, MODULO ZERO IS A VERY BAD IDEA (program line 2)"}},
};

class LongLinePlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LongLinePlaces, AreCountedInTheFilesLine) {
    const PlaceCase& c = GetParam();
    TemporaryFolder work;
    work.write("prog.glx", c.program);
    ProcessRun run;
    run.executable = c.binary;
    run.arguments = c.arguments;
    run.workingDirectory = work.path();
    run.environment = {{"TMPDIR", work.path()}};
    ProcessResult result = runProcessAndWait(run);
    std::vector<std::string> printed = linesOf(result.standardOutput);
    for (const std::string& line : linesOf(result.standardError)) printed.push_back(line);
    for (const std::string& line : c.lines) {
        EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end())
            << line << "\nnot in:\n"
            << result.standardOutput << result.standardError;
    }
}

INSTANTIATE_TEST_SUITE_P(Companions, LongLinePlaces, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
