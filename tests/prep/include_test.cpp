/*
 * Checks how an include line finds its file, in what order the lines come out, what the files
 * share and how deep they may nest. The path is translated into a shared buffer with backslashes,
 * given the host's separators and opened from the working directory. The included lines are
 * written first, then the held-back start of the including line, ended by a carriage return and
 * line feed. Macros and the skip depth carry over between the files, while each file counts its
 * own lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "prep/include_path.h"
#include "prep/prep_run.h"
#include "prep/preprocessor.h"
#include "support/interpreter_state.h"
#include "support/repeated_text.h"

namespace {

// `text` is what follows "##<". When `fits` is false the result must be null and `translated` is
// not looked at.
struct PathCase {
    const char* name;
    std::string text;
    std::string translated;
    bool fits = true;
};

class IncludePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(IncludePath, TranslatesTheFullStopNotation) {
    const PathCase& c = GetParam();
    Preprocessor preprocessor;
    const char* translated = preprocessor.translateIncludePath(c.text.c_str());
    if (!c.fits) {
        EXPECT_EQ(translated, nullptr);
        return;
    }
    ASSERT_NE(translated, nullptr);
    // This compares addresses: the result is the shared buffer itself, so the next translation
    // overwrites it.
    EXPECT_EQ(translated, includePath);
    EXPECT_EQ(std::string(translated), c.translated);
}

// A translated path holds at most 319 characters. After 317, a pair that gives ".." just fits, and
// with a "q" ahead of it the path would need 320.
const std::string k317(317, 'p');
const std::string k319(319, 'p');

// A single full stop ends the path, but pairs are taken first, from the left. So "a...b." is an
// "a", a backslash for the first two stops, and then the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludePath,
    ::testing::Values(PathCase{"NameWithoutExtension", "lib.", "lib"},
                      PathCase{"FullStopOfAName", "lib\\.txt.", "lib.txt"},
                      PathCase{"DirectorySeparator", "sub..lib\\.txt.", "sub\\lib.txt"},
                      PathCase{"ParentFolder", "\\\\..up\\.txt.", "..\\up.txt"},
                      PathCase{"DoubleSlash", "//a..b.", "\\\\a\\b"},
                      PathCase{"ThreeFullStops", "a...b.", "a\\"},
                      PathCase{"NothingAfterTheEndIsRead", "a.b..c", "a"},
                      PathCase{"NoTerminatingFullStop", "dir..file", "dir\\file"},
                      PathCase{"Empty", "", ""}, PathCase{"Longest", k319 + ".", k319},
                      PathCase{"OneCharacterTooLong", k319 + "q.", "", false},
                      PathCase{"PairThatJustFits", k317 + "\\\\.", k317 + ".."},
                      PathCase{"PairThatNoLongerFits", k317 + "q\\\\.", "", false},
                      PathCase{"SeparatorThatJustFits", k317 + "q...", k317 + "q\\"}),
    PrepCaseName());

TEST(IncludePath, BackslashesBecomeTheHostSeparator) {
    // An array, because the separators are replaced in place. The length stays the same and the
    // leading pair becomes two slashes.
    char path[] = "\\\\a\\sub\\lib.txt";
    useHostSeparators(path);
    EXPECT_STREQ(path, "//a/sub/lib.txt");
}

class Include : public ::testing::TestWithParam<PrepCase> {};

// An include in a skipped section is still read: its plain text is dropped but its macros are
// defined. Brace counts restart in the included file and are not put back, so three '{' before and
// one inside give 1 afterwards.
TEST_P(Include, PutsTheFileInPlaceOfTheLine) { expectPreprocessed(GetParam()); }

// A path of exactly `length` characters over four folders.
std::string pathText(size_t lastLength) {
    // Each ".." becomes one character, so the fixed part makes 303; 16 more give the longest path,
    // 319, and 17 give 320. Several parts are needed because Linux file systems commonly limit one
    // name to 255 bytes.
    return std::string(100, 'a') + ".." + std::string(100, 'b') + ".." + std::string(100, 'c') +
           ".." + std::string(lastLength, 'd') + ".";
}
// The same path as it must exist on disk; it has to stay in step with pathText.
std::string hostPath(size_t lastLength) {
    return std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c') + "/" +
           std::string(lastLength, 'd');
}

// The carriage return counts toward the 10239 characters of a line. F writes its argument three
// times, 3 * 3412 = 10236, and "xy" with the carriage return fills the line, while "xyz" is one
// too many.
INSTANTIATE_TEST_SUITE_P(
    Cases, Include,
    ::testing::Values(
        PrepCase{"IncludedLinesComeFirst",
                 "1\n2\nx##<inc.\n4##_\n",
                 "1\n2\na\nb\nx\r\n4-1\n",
                 "",
                 true,
                 {},
                 {{"inc", "a\nb\n"}}},
        PrepCase{"EmptyIncludedFile", "x##<inc.\n", "x\r\n", "", true, {}, {{"inc", ""}}},
        PrepCase{"UnopenableFileNamedAsOpened", "ok\n##<sub..missing\\.txt.\nnever\n", "ok\n",
                 "*** ERROR, unable to open file sub/missing.txt for reading", false},
        PrepCase{"BadDirectiveAfterAnIncludeNamesItsOwnLine",
                 "a\n##<inc.\n\n\n\n\n##9\n",
                 "a\n1\n2\n3\n\r\n\n\n\n\n",
                 "*** ERROR, unknown preprocessor directive \"##9\" in line 7.",
                 false,
                 {},
                 {{"inc", "1\n2\n3\n"}}},
        PrepCase{"BadDirectiveInTheIncludedFileNamesItsLine",
                 "a\n##<inc.\nnever\n",
                 "a\nb\n",
                 "*** ERROR, unknown preprocessor directive \"##9\" in line 2.",
                 false,
                 {},
                 {{"inc", "b\n##9\nnever\n"}}},
        PrepCase{"MacrosAreShared",
                 "##:F f\n##<inc.\nG()\n",
                 "\nf\n\n\r\ng\n",
                 "",
                 true,
                 {},
                 {{"inc", "F()\n##:G g\n"}}},
        PrepCase{"IncludeInASkippedSectionIsCarriedOut",
                 "##~.~(~.~)\nx##<inc.\n##.\nF()\n",
                 "\n\n\n\r\n\ny\n",
                 "",
                 true,
                 {},
                 {{"inc", "hidden\n##:F y\n"}}},
        PrepCase{"SectionOpenedByTheIncludedFileGoesOn",
                 "##<inc.\ndropped\n##.\nshown\n",
                 "\n\r\n\n\nshown\n",
                 "",
                 true,
                 {},
                 {{"inc", "##~.~(~.~)\n"}}},
        PrepCase{"BraceCountsRestartAndAreNotRestored",
                 "{{{\n##<inc.\n##{\n",
                 "{{{\n{\n\r\n1\n",
                 "",
                 true,
                 {},
                 {{"inc", "{\n"}}},
        PrepCase{"HeldBackTextSurvivesTheIncludedLines",
                 "pre##<inc.\n",
                 std::string(5000, 'z') + "\npre\r\n",
                 "",
                 true,
                 {},
                 {{"inc", std::string(5000, 'z') + "\n"}}},
        PrepCase{"IncludeLineIsNotRescanned",
                 "##:F G()\n##:G no\nF()##<inc.\n",
                 "\n\nG()\r\n",
                 "",
                 true,
                 {},
                 {{"inc", ""}}},
        PrepCase{"NothingAfterThePathIsRead",
                 "##<inc.##9\n",
                 "in\n\r\n",
                 "",
                 true,
                 {},
                 {{"inc", "in\n"}}},
        PrepCase{"PathWithoutFullStopRunsToTheLineEnd",
                 "##<inc\n",
                 "in\n\r\n",
                 "",
                 true,
                 {},
                 {{"inc", "in\n"}}},
        PrepCase{"SeparatorsOpenSubfolders",
                 "##<sub..lib\\.txt.\n",
                 "in sub\n\r\n",
                 "",
                 true,
                 {},
                 {{"sub/lib.txt", "in sub\n"}}},
        PrepCase{"CarriageReturnThatExactlyFits",
                 "##:F #0#0#0xy\nF(" + std::string(3412, 'a') + ")##<inc.\n",
                 "\n" + std::string(10236, 'a') + "xy\r\n",
                 "",
                 true,
                 {},
                 {{"inc", ""}}},
        PrepCase{"CarriageReturnPastTheEnd",
                 "##:F #0#0#0xyz\nF(" + std::string(3412, 'a') + ")##<inc.\n",
                 "\n",
                 "*** ERROR, line 2 grows too long.",
                 false,
                 {},
                 {{"inc", ""}}},
        PrepCase{"PathOf319CharactersOpens",
                 "##<" + pathText(16) + "\n",
                 "deep\n\r\n",
                 "",
                 true,
                 {},
                 {{hostPath(16), "deep\n"}}},
        PrepCase{"PathOf320CharactersFails",
                 "ok\n##<" + pathText(17) + "\n",
                 "ok\n",
                 "*** ERROR, include path too long in line 2.",
                 false,
                 {},
                 {{hostPath(17), "deep\n"}}}),
    PrepCaseName());

// prog.glx includes f1, each file the next, and the last holds one line.
std::vector<PrepFile> includeChain(int includes) {
    std::vector<PrepFile> files;
    // Files f1 up to the last but one each include the next. `includes` must be at least 1, or
    // there is no f1 for the source to include.
    for (int level = 1; level < includes; ++level) {
        files.push_back({"f" + std::to_string(level), "##<f" + std::to_string(level + 1) + ".\n"});
    }
    files.push_back({"f" + std::to_string(includes), "end\n"});
    return files;
}

size_t openFileCount() {
    size_t count = 0;
    // Reading this Linux folder opens a descriptor of its own, which is counted in each call
    // alike, so two counts can still be compared.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(IncludeDepth, SixtyFourLevelsNest) {
    PrepOutcome outcome = preprocess("##<f1.\n", includeChain(64));
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.console, "");
    // The innermost text comes first, then the 64 including lines end one by one, each with
    // nothing held back.
    EXPECT_EQ(outcome.output, "end\n" + repeated("\r\n", 64));
}

TEST(IncludeDepth, SixtyFiveLevelsFail) {
    PrepOutcome outcome = preprocess("##<f1.\n", includeChain(65));
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.console, "*** ERROR, includes nest deeper than 64 levels in line 1.");
    EXPECT_EQ(outcome.output, "");
}

TEST(IncludeDepth, FileThatIncludesItselfFailsAndClosesEveryFile) {
    WorkingFolder work;
    // Both counts are taken while `work` exists, so a difference points to files the run left
    // open.
    size_t openBefore = openFileCount();
    PrepOutcome outcome = preprocessIn(work, "a\n##<prog\\.glx.\n");
    EXPECT_EQ(openFileCount(), openBefore);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.console, "*** ERROR, includes nest deeper than 64 levels in line 2.");
    EXPECT_EQ(outcome.output, repeated("a\n", 65));
}

TEST(IncludeFrom, PathsAreTakenFromTheWorkingDirectory) {
    WorkingFolder work;
    // Two files share the name lib, so the text that comes out shows which folder was searched.
    work.folder().write("lib", "top\n");
    work.folder().write("sub/lib", "beside the source\n");
    work.folder().write("sub/main.glx", "##<lib.\n");
    CapturedOutput captured;
    Preprocessor preprocessor;
    EXPECT_TRUE(preprocessor.preprocessFile("sub/main.glx", "sub/main.glx,opp"));
    EXPECT_EQ(captured.take(), "");
    EXPECT_EQ(work.folder().read("sub/main.glx,opp"), "top\n\r\n");
}

}  // namespace
