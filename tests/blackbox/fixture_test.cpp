// Runs every program fixture under tests/programs. A fixture is a folder
// holding the expected standard output in `stdout` and, optionally:
//   case    one directive a line:
//             date YYYY-MM-DD        the day the run takes place (required)
//             args A B ...           the arguments (default: prog.glx)
//             env NAME=VALUE         set for the run
//             unset NAME             removed for the run
//             stdin closed           standard input closed
//             stdout closed          standard output closed (expect nothing)
//             copy PATH NAME         a file of the source tree, copied in as NAME
//             mkdir NAME             a folder made in the working folder
//   stdin   the bytes of standard input
//   expect/ files that must hold exactly these bytes after the run
// Every other file of the fixture is copied into a fresh working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "fixture_stamp.h"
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

// Ties the binary to the set of fixtures, so that adding one makes the test
// list anew.
[[maybe_unused]] const char* const kFixtureStamp = GLOMMERAX_FIXTURE_STAMP;

std::vector<Fixture> discoverFixtures() {
    std::vector<Fixture> fixtures;
    fs::path root = fs::path(sourceDirectory()) / "tests" / "programs";
    if (!fs::exists(root)) return fixtures;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().filename() != "stdout") continue;
        fs::path folder = entry.path().parent_path();
        std::string name = fs::relative(folder, root).string();
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        fixtures.push_back({name, folder});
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

class ProgramFixture : public ::testing::TestWithParam<Fixture> {};

TEST_P(ProgramFixture, PrintsExactlyTheExpectedOutput) {
    const Fixture& fixture = GetParam();
    TemporaryFolder work;
    for (const auto& entry : fs::directory_iterator(fixture.folder)) {
        std::string name = entry.path().filename().string();
        if (isFixtureControlFile(name)) continue;
        fs::copy(entry.path(), fs::path(work.path()) / name, fs::copy_options::recursive);
    }

    ProcessRun run;
    run.executable = testBinary();
    run.arguments = {"prog.glx"};
    run.workingDirectory = work.path();
    bool haveDate = false;
    std::istringstream directives(readWholeFile((fixture.folder / "case").string()));
    for (std::string line; std::getline(directives, line);) {
        std::vector<std::string> words = splitWords(line);
        if (words.empty() || words[0][0] == '#') continue;
        const std::string& verb = words[0];
        if (verb == "date" && words.size() == 2) {
            run.environment.emplace_back("GLOMMERAX_TEST_DATE", words[1]);
            haveDate = true;
        } else if (verb == "args") {
            run.arguments.assign(words.begin() + 1, words.end());
        } else if (verb == "env" && words.size() >= 2) {
            std::string assignment = line.substr(line.find(words[1]));
            size_t equals = assignment.find('=');
            ASSERT_NE(equals, std::string::npos) << line;
            run.environment.emplace_back(assignment.substr(0, equals),
                                         assignment.substr(equals + 1));
        } else if (verb == "unset" && words.size() == 2) {
            run.unsetEnvironment.push_back(words[1]);
        } else if (verb == "stdin" && words.size() == 2 && words[1] == "closed") {
            run.closeStandardInput = true;
        } else if (verb == "stdout" && words.size() == 2 && words[1] == "closed") {
            run.closeStandardOutput = true;
        } else if (verb == "copy" && words.size() == 3) {
            fs::path target = fs::path(work.path()) / words[2];
            fs::create_directories(target.parent_path());
            fs::copy_file(fs::path(sourceDirectory()) / words[1], target,
                          fs::copy_options::overwrite_existing);
        } else if (verb == "mkdir" && words.size() == 2) {
            fs::create_directories(fs::path(work.path()) / words[1]);
        } else {
            FAIL() << "unknown fixture directive: " << line;
        }
    }
    ASSERT_TRUE(haveDate) << "the fixture's case file must name its date";
    fs::path inputFile = fixture.folder / "stdin";
    if (fs::exists(inputFile)) run.standardInput = readWholeFile(inputFile.string());

    ProcessResult result = runProcessAndWait(run);

    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, readWholeFile((fixture.folder / "stdout").string()));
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

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProgramFixture);
INSTANTIATE_TEST_SUITE_P(Programs, ProgramFixture, ::testing::ValuesIn(discoverFixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             return info.param.name;
                         });

}  // namespace
