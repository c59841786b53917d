// Runs every program fixture under tests/programs with the test build, which
// must print exactly the expected bytes.
//
// A fixture is a folder holding `prog.glx` or `case`; the folders inside a
// fixture are its own, never fixtures of their own. The program usually says
// itself on which day it runs and what it prints, in comment lines that start
// at the first byte of a line (support/inline_expectations.h):
//   // date: YYYY-MM-DD          the day the run takes place
//   // expect: TEXT              one line of output: TEXT, then a line feed
//   // expect-no-newline: TEXT   TEXT alone, with no line feed after it
// TEXT is every byte after the blank that follows the colon, up to the end of
// the line, blanks at its end included. The expected output is the TEXTs in
// the order of their lines; messages end without a line feed, so the last
// one is mostly an expect-no-newline. These lines go at the end of the
// program, where they move no line number that the output names. The
// preprocessor reads them as it reads every line: a TEXT never holds "##",
// nor the name of a macro the program defines.
//
// Where the output cannot be written so (control bytes, bytes above 0x7f,
// carriage returns, "##", a program that must stay as it is), the fixture
// holds it in a file instead, and the date may go in `case`:
//   stdout  the expected standard output, byte for byte
//   case    one directive a line:
//             date YYYY-MM-DD        the day the run takes place
//             args A B ...           the arguments (default: prog.glx)
//             env NAME=VALUE         set for the run
//             unset NAME             removed for the run
//             stdin closed           standard input closed
//             stdout closed          standard output closed (expect nothing)
//             copy PATH NAME         a file of the source tree, copied in as NAME
//             mkdir NAME             a folder made in the working folder
//   stdin   the bytes of standard input
//   expect/ files that must hold exactly these bytes after the run
// The date is named once, in prog.glx or in case; the output once, inline or
// in stdout, and a fixture that names none expects no output at all. Every
// other file of the fixture is copied into a fresh working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "fixture_stamp.h"
#include "support/inline_expectations.h"
#include "support/process_runner.h"

namespace fs = std::filesystem;

namespace {

struct Fixture {
    std::string name;
    fs::path folder;
};

void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.folder.string(); }

bool isFixtureControlFile(const std::string& name) {
    return name == "case" || name == "stdout" || name == "stdin" || name == "expect";
}

bool isFixtureFolder(const fs::path& folder) {
    return fs::is_regular_file(folder / "prog.glx") || fs::is_regular_file(folder / "case");
}

// Ties the binary to the set of fixtures, so that adding one makes the test
// list anew.
[[maybe_unused]] const char* const kFixtureStamp = GLOMMERAX_FIXTURE_STAMP;

std::vector<Fixture> discoverFixtures() {
    std::vector<Fixture> fixtures;
    fs::path root = fs::path(sourceDirectory()) / "tests" / "programs";
    if (!fs::exists(root)) return fixtures;
    for (auto entry = fs::recursive_directory_iterator(root);
         entry != fs::recursive_directory_iterator(); ++entry) {
        if (!entry->is_directory() || !isFixtureFolder(entry->path())) continue;
        entry.disable_recursion_pending();
        std::string name = fs::relative(entry->path(), root).string();
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        fixtures.push_back({name, entry->path()});
    }
    std::sort(fixtures.begin(), fixtures.end(),
              [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return fixtures;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// What a fixture asks for: its date, its run, and the output it expects.
struct FixtureCase {
    std::string date;
    ProcessRun run;
    bool namesOutput = false;
    std::string output;
};

// Answers why the directive cannot be followed, or nothing.
std::string followDirective(const std::string& line, const std::string& work, FixtureCase& into) {
    std::vector<std::string> words = splitWords(line);
    if (words.empty() || words[0][0] == '#') return "";
    const std::string& verb = words[0];
    if (verb == "date" && words.size() == 2) {
        if (!into.date.empty()) return "the date is named twice";
        into.date = words[1];
    } else if (verb == "args") {
        into.run.arguments.assign(words.begin() + 1, words.end());
    } else if (verb == "env" && words.size() >= 2) {
        std::string assignment = line.substr(line.find(words[1]));
        size_t equals = assignment.find('=');
        if (equals == std::string::npos) return "env without a value: " + line;
        into.run.environment.emplace_back(assignment.substr(0, equals),
                                          assignment.substr(equals + 1));
    } else if (verb == "unset" && words.size() == 2) {
        into.run.unsetEnvironment.push_back(words[1]);
    } else if (verb == "stdin" && words.size() == 2 && words[1] == "closed") {
        into.run.closeStandardInput = true;
    } else if (verb == "stdout" && words.size() == 2 && words[1] == "closed") {
        into.run.closeStandardOutput = true;
    } else if (verb == "copy" && words.size() == 3) {
        fs::path target = fs::path(work) / words[2];
        fs::create_directories(target.parent_path());
        fs::copy_file(fs::path(sourceDirectory()) / words[1], target,
                      fs::copy_options::overwrite_existing);
    } else if (verb == "mkdir" && words.size() == 2) {
        fs::create_directories(fs::path(work) / words[1]);
    } else {
        return "unknown fixture directive: " + line;
    }
    return "";
}

std::string readInline(const fs::path& folder, FixtureCase& into) {
    fs::path program = folder / "prog.glx";
    if (!fs::exists(program)) return "";
    InlineExpectations inlined = readInlineExpectations(readWholeFile(program.string()));
    into.date = inlined.date;
    into.namesOutput = inlined.namesOutput;
    into.output = inlined.output;
    return inlined.problem.empty() ? "" : "prog.glx " + inlined.problem;
}

std::string readCaseFile(const fs::path& folder, const std::string& work, FixtureCase& into) {
    fs::path file = folder / "case";
    if (!fs::exists(file)) return "";
    std::istringstream directives(readWholeFile(file.string()));
    for (std::string line; std::getline(directives, line);) {
        std::string problem = followDirective(line, work, into);
        if (!problem.empty()) return problem;
    }
    return "";
}

std::string readOutputFile(const fs::path& folder, FixtureCase& into) {
    fs::path file = folder / "stdout";
    if (!fs::exists(file)) return "";
    if (into.namesOutput) return "the output is named both in prog.glx and in stdout";
    into.namesOutput = true;
    into.output = readWholeFile(file.string());
    return "";
}

// Reads the fixture and makes its working folder ready; answers why it
// cannot be run, or nothing.
std::string prepareFixture(const Fixture& fixture, const std::string& work, FixtureCase& into) {
    for (const auto& entry : fs::directory_iterator(fixture.folder)) {
        std::string name = entry.path().filename().string();
        if (isFixtureControlFile(name)) continue;
        fs::copy(entry.path(), fs::path(work) / name, fs::copy_options::recursive);
    }
    into.run.executable = testBinary();
    into.run.arguments = {"prog.glx"};
    into.run.workingDirectory = work;
    std::string problem = readInline(fixture.folder, into);
    if (problem.empty()) problem = readCaseFile(fixture.folder, work, into);
    if (problem.empty()) problem = readOutputFile(fixture.folder, into);
    if (!problem.empty()) return problem;
    if (into.date.empty()) return "the fixture must name its date";
    into.run.environment.emplace_back("GLOMMERAX_TEST_DATE", into.date);
    fs::path inputFile = fixture.folder / "stdin";
    if (fs::exists(inputFile)) into.run.standardInput = readWholeFile(inputFile.string());
    return "";
}

class ProgramFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(ProgramFixture, PrintsExactlyTheExpectedOutput) {
    const Fixture& fixture = GetParam();
    TemporaryFolder work;
    FixtureCase fixtureCase;
    ASSERT_EQ(prepareFixture(fixture, work.path(), fixtureCase), "");

    ProcessResult result = runProcessAndWait(fixtureCase.run);

    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, fixtureCase.output);
    EXPECT_EQ(result.standardError, "");
    fs::path expected = fixture.folder / "expect";
    if (!fs::exists(expected)) return;
    for (const auto& entry : fs::recursive_directory_iterator(expected)) {
        if (!entry.is_regular_file()) continue;
        fs::path produced = fs::path(work.path()) / fs::relative(entry.path(), expected);
        EXPECT_TRUE(fs::exists(produced)) << produced;
        EXPECT_EQ(readWholeFile(produced.string()), readWholeFile(entry.path().string()))
            << "file " << fs::relative(entry.path(), expected);
    }
}

std::string fixtureName(const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; }

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProgramFixture);
INSTANTIATE_TEST_SUITE_P(AsShipped, ProgramFixture, ::testing::ValuesIn(discoverFixtures()),
                         fixtureName);

}  // namespace
