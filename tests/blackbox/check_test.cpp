// glommerax-check on a table of programs: every diagnostic with its file,
// line, column, severity and text, in both output forms, and the status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/process_runner.h"

namespace {

struct Expected {
    std::string file;
    int line;
    int column;
    std::string severity;
    std::string text;
};

struct CheckCase {
    const char* name;
    const char* date;
    // The first file is the one checked; the others lie beside it.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<Expected> expected;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

const std::string kLongName(70, 'A');

const char kArithmeticTarget[] =
    ", never a cell: the instruction fails with \"ERROR, ARITHMETIC INSTRUCTION MUST HAVE "
    "MEMORY TARGET, STUPID!\" when it runs";
const char kBodyStop[] =
    " in a body does nothing: the body's answer is ignored and the run goes on";
const char kRow20200403[] =
    "the name \"row\" breaks the rules of 2020-04-03: it must be at least 34 characters long (it "
    "has 3); its characters must be in ASCII range 45-87 ('-' .. 'W'), and 'r', 'o', 'w' are not";
const char kRow20010127[] =
    "the name \"row\" breaks the rules of 2001-01-27: it must be at least 14 characters long (it "
    "has 3); its characters must be in ASCII range 55-98 ('7' .. 'b'), and 'r', 'o', 'w' are "
    "not; it must contain 'I' 12 times modulo 17 (it has it 0 times)";
const char kLoops20200405[] =
    "; of the conditionals and loops the day allows IF-THEN, WHILE-DO, WHILE-DO-UNLESS, "
    "WHILE-DO-PROVIDED, UNLESS-DO, REPEAT-UNLESS, DO-WHILE, DO-UNTIL, DO-UNLESS, UNTIL-DO";

// 2020-04-05 restricts no name and allows GOTO, DIV, IF-THEN and most loops;
// 2024-08-02 restricts no name and allows GOSUB and MOD.
const CheckCase kCases[] = {
    {"Keywords",
     "2020-04-05",
     {{"prog.glx",
       "write integer 5\nWRITE INTEGR CELL 1\nIF CELL 1 > 0 THEN writ CHAR 65\n"
       "LINE 9: Stop\n"}},
     {{"prog.glx", 1, 1, "error",
       "no instruction begins with \"write\": keywords are upper case (WRITE)"},
      {"prog.glx", 2, 7, "error", "\"INTEGR\" does not fit here: did you mean INTEGER?"},
      {"prog.glx", 3, 20, "error", "\"writ\" does not fit here: did you mean WRITE?"},
      {"prog.glx", 4, 9, "error",
       "no instruction begins with \"Stop\": keywords are upper case (STOP) (program line 9)"}}},
    {"Relations",
     "2020-04-05",
     {{"prog.glx", "IF CELL 1 == 2 THEN STOP\nIF CELL 1 >2 THEN WRITE INTEGER 1\n"}},
     {{"prog.glx", 1, 11, "error",
       "\"==\" does not fit here: \"==\" is no relation: write \"=\" with a blank on each side"},
      {"prog.glx", 2, 11, "error",
       "\">2\" does not fit here: a relation needs a blank on each side: write \"> 2\""}}},
    {"NumbersStringsAndLineEnds",
     "2020-04-05",
     {{"prog.glx", "COPY -5 TO CELL 1\nWRITE CHAR \"a\nCOPY \"a//b\" TO CELL 1\nGOTO\nDO STOP\n"}},
     {{"prog.glx", 1, 6, "error",
       "\"-5\" does not fit here: numbers have no sign: write -5 as 4294967291 (modulo 2^32), or "
       "subtract it from a cell that holds 0"},
      {"prog.glx", 2, 12, "error",
       "a string does not fit here: the string has no closing quote on its line"},
      {"prog.glx", 3, 6, "error",
       "a string does not fit here: the string has no closing quote: the \"//\" in it starts a "
       "comment"},
      {"prog.glx", 4, 5, "error", "the instruction is incomplete at the end of the line"},
      {"prog.glx", 5, 8, "error", "the instruction is incomplete at the end of the line"}}},
    {"MacrosWithoutParentheses",
     "2020-04-05",
     {{"prog.glx",
       "##:TOTAL CELL 1\n##:SHOW WRITE INTEGER #0\nADD 5 TO TOTAL\nSHOW 1\n"
       "SHOW(TOTAL())\n"}},
     {{"prog.glx", 3, 10, "warning",
       "the name \"TOTAL\" is declared nowhere: it reads 0 and is no cell; TOTAL is a macro: "
       "call it as TOTAL()"},
      {"prog.glx", 4, 1, "error",
       "no instruction begins with \"SHOW\": SHOW is a macro: call it as SHOW()"}}},
    {"EveryRuleANameBreaksAndTypesInBodies",
     "2020-04-03",
     {{"prog.glx",
       "DECLARE CELL 1 AS row\nIF row > 0 THEN GOSUB 1 UNLESS CELL 2\n"
       "LINE 7: IF CELL 1 THEN STOP\n##:TOTAL CELL 1\nADD 5 TO TOTAL\n"}},
     {{"prog.glx", 1, 19, "error", kRow20200403},
      {"prog.glx", 2, 4, "error", kRow20200403},
      {"prog.glx", 2, 17, "error",
       "instructions of type GOSUB are not allowed on 2020-04-03; the day allows GOTO instead"},
      {"prog.glx", 3, 9, "error",
       "instructions of type IF-THEN are not allowed on 2020-04-03; of the conditionals and "
       "loops the day allows IF-THEN-UNLESS (program line 7)"},
      {"prog.glx", 3, 24, "warning", std::string("STOP") + kBodyStop + " (program line 7)"},
      {"prog.glx", 5, 10, "error",
       "the name \"TOTAL\" breaks the rules of 2020-04-03: it must be at least 34 characters "
       "long (it has 5); TOTAL is a macro: call it as TOTAL() (program line 9)"},
      {"prog.glx", 5, 10, "warning",
       "the name \"TOTAL\" is declared nowhere: it reads 0 and is no cell; TOTAL is a macro: "
       "call it as TOTAL() (program line 9)"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads as written is 2020-07-20: glommerax-days --run 2020-07-20 "
       "prog.glx"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads once fitted is 2020-04-08: glommerax-fit prog.glx --for "
       "2020-04-08 > prog-2020-04-08.glx"}}},
    {"AFitCouldMendIt",
     "2001-01-27",
     {{"prog.glx",
       "DECLARE CELL 1 AS row\nCOPY 1 TO " + kLongName + "\nIF row > 0 THEN WRITE INTEGER 1\n"}},
     {{"prog.glx", 1, 19, "error", kRow20010127},
      {"prog.glx", 2, 11, "error",
       "the name \"" + kLongName.substr(0, 40) +
           "...\" breaks the rules of 2001-01-27: it must be less than 63 characters long (it "
           "has 70); it must contain 'I' 12 times modulo 17 (it has it 0 times)"},
      {"prog.glx", 2, 11, "warning",
       "the name \"" + kLongName.substr(0, 40) +
           "...\" is declared nowhere: it reads 0 and is no cell"},
      {"prog.glx", 3, 1, "error",
       "instructions of type IF-THEN are not allowed on 2001-01-27; of the conditionals and "
       "loops the day allows IF-THEN-PROVIDED, WHILE-DO-UNLESS, WHILE-DO-PROVIDED, UNLESS-DO, "
       "DO-WHILE, DO-UNLESS"},
      {"prog.glx", 3, 4, "error", kRow20010127},
      {"prog.glx", 1, 19, "note",
       "glommerax-fit prog.glx --for 2001-01-27 rewrites the program so that it loads on "
       "that day (2 names renamed, 1 form rewritten)"},
      // The fit on the day itself is the note above.
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads as written is 2001-02-01: glommerax-days --run 2001-02-01 "
       "prog.glx"}}},
    {"NoNameCanPass",
     "2026-12-22",
     {{"prog.glx", "DECLARE CELL 1 AS row\nADD 1 TO CELL 1\n"}},
     {{"prog.glx", 1, 19, "error",
       "the name \"row\" breaks the rules of 2026-12-22: its characters must be in ASCII range "
       "52-87 ('4' .. 'W'), and 'r', 'o', 'w' are not; it must contain '1' 26 times modulo 48 "
       "(it has it 0 times)"},
      {"prog.glx", 1, 19, "note",
       "no name can pass on 2026-12-22: the counted character '1' (49) lies outside the range "
       "52 .. 87 and must be used 26 times modulo 48; a macro can stand in for a name "
       "(##:TOTAL CELL 1, then TOTAL())"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads as written is 2026-12-28: glommerax-days --run 2026-12-28 "
       "prog.glx"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads once fitted is 2026-12-23: glommerax-fit prog.glx --for "
       "2026-12-23 > prog-2026-12-23.glx"}}},
    {"SilentTraps",
     "2020-04-05",
     {{"prog.glx",
       "ADD 1 TO CELL 1 junk\nIF CELL 1 > 3 THEN WRITE INTEGER CELL 1 ELS WRITE CHAR 78\n"
       "ADD 1 TO x+1\nADD 1 TO CEL 1\nIF X=5 THEN WRITE INTEGER 1\nGOTO 999\nIF 1 THEN STOP\n"
       "WHILE CELL 1 < 0 DO RETURN\nADD 1 TO 5\nNAND 1 WITH 2\nREAD CHAR 7\nCOPY 1 TO \"x\"\n"
       "DECLARE CELL 5 AS x\nGOTO 2\n"}},
     {{"prog.glx", 1, 17, "warning", "the text \"junk\" after the instruction is ignored"},
      {"prog.glx", 2, 41, "warning",
       "the text \"ELS WRITE CHAR 78\" after the instruction is ignored: did you mean ELSE?"},
      {"prog.glx", 3, 11, "warning", "the text \"+1\" after the instruction is ignored"},
      {"prog.glx", 4, 10, "warning",
       "the name \"CEL\" is declared nowhere: it reads 0 and is no cell; did you mean CELL?"},
      {"prog.glx", 4, 14, "warning", "the text \"1\" after the instruction is ignored"},
      {"prog.glx", 5, 4, "warning",
       "the name \"X=5\" is declared nowhere: it reads 0 and is no cell; a relation needs a "
       "blank on each side"},
      {"prog.glx", 6, 6, "warning",
       "no instruction outside a body has line 999, so the run starts again from its first "
       "instruction (a subroutine's from the subroutine's first)"},
      {"prog.glx", 7, 11, "warning", std::string("STOP") + kBodyStop},
      {"prog.glx", 8, 21, "warning", std::string("RETURN") + kBodyStop},
      {"prog.glx", 9, 10, "warning", std::string("the target is the number 5") + kArithmeticTarget},
      {"prog.glx", 10, 13, "warning",
       "the target is the number 2, never a cell: the instruction fails with \"ERROR, NAND "
       "INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!\" when it runs"},
      {"prog.glx", 11, 11, "warning",
       "the target is the number 7, never a cell: the instruction fails with \"ERROR, READ "
       "INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!\" when it runs"},
      {"prog.glx", 12, 11, "warning",
       std::string("the target is the string \"x\"") + kArithmeticTarget}}},
    {"IncludedFilesAndMacroLines",
     "2024-08-02",
     {{"prog.glx",
       "##:BAD WRITE INTEGR\n##:SHOW WRITE INTEGER #0\n##<lib\\.glx.\n"
       "SHOW(1) junk\nBAD() 5\n##:M #1\nM(x)\nGOSUB 40\n##<missing\\.glx.\n"},
      {"lib.glx", "WRITE INTEGER 1\nWRITE INTEGR 2\n"}},
     {{"lib.glx", 2, 7, "error",
       "\"INTEGR\" does not fit here: did you mean INTEGER? (program line 4)"},
      {"prog.glx", 4, 9, "warning",
       "the text \"junk\" after the instruction is ignored (program line 6)"},
      {"prog.glx", 5, 1, "error",
       "\"INTEGR\" does not fit here: did you mean INTEGER? (the line reads \"WRITE INTEGR 5\" "
       "once preprocessed) (program line 7)"},
      {"prog.glx", 7, 1, "warning", "not enough arguments for macro #1: the call is dropped"},
      {"prog.glx", 8, 7, "warning",
       "no instruction outside a body has line 40, so the GOSUB does nothing (program line 10)"},
      {"prog.glx", 9, 1, "error", "unable to open file missing.glx for reading"}}},
    {"PreprocessorDirective",
     "2024-08-02",
     {{"prog.glx", "WRITE INTEGER 1\n  ##x\n"}},
     {{"prog.glx", 2, 3, "error", "unknown preprocessor directive \"##x\" in line 2."}}},
    {"NotAllowedInsideABody",
     "2020-04-05",
     {{"prog.glx", "IF CELL 1 > 0 THEN IF CELL 2 > 0 THEN WRITE INTEGER 1 ELSE STOP\n"}},
     {{"prog.glx", 1, 20, "error",
       std::string("instructions of type IF-THEN-ELSE are not allowed on 2020-04-05") +
           kLoops20200405},
      {"prog.glx", 1, 60, "warning", std::string("STOP") + kBodyStop},
      {"prog.glx", 1, 20, "note",
       "glommerax-fit prog.glx --for 2020-04-05 rewrites the program so that it loads on "
       "that day (0 names renamed, 1 form rewritten)"},
      {"prog.glx", 1, 20, "note",
       "the nearest day it loads as written is 2020-05-03: glommerax-days --run 2020-05-03 "
       "prog.glx"}}},
    // The text quoted is what the parser saw: it ends at a comment or a
    // carriage return.
    {"IgnoredTextBeforeACommentOrACarriageReturn",
     "2020-04-05",
     {{"prog.glx", "WRITE INTEGER 1 junk // a comment\nWRITE INTEGER 2 more\r tail // c\n"}},
     {{"prog.glx", 1, 17, "warning", "the text \"junk\" after the instruction is ignored"},
      {"prog.glx", 2, 17, "warning", "the text \"more\" after the instruction is ignored"}}},
    {"Unreadable", "2020-04-05", {{"other.glx", ""}}, {}},
    {"Clean",
     "2020-04-05",
     {{"prog.glx",
       "DECLARE CELL 1 AS total\nLINE 10: ADD 1 TO total\nIF total < 5 THEN GOTO 10\n"
       "WRITE INTEGER total\n"}},
     {}},
};

ProcessResult runCheck(const std::vector<std::string>& arguments, const TemporaryFolder& work) {
    ProcessRun run;
    run.executable = GLOMMERAX_CHECK_BINARY;
    run.arguments = arguments;
    run.workingDirectory = work.path();
    // The preprocessed text goes to a temporary file: the test's own folder.
    run.environment = {{"TMPDIR", work.path()}};
    return runProcessAndWait(run);
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool hasError(const CheckCase& c) {
    for (const Expected& e : c.expected) {
        if (e.severity == "error") return true;
    }
    return false;
}

class CheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, ReportsEveryProblemAsCompilersDo) {
    const CheckCase& c = GetParam();
    TemporaryFolder work;
    for (const auto& [name, content] : c.files) work.write(name, content);
    ProcessResult result = runCheck({"prog.glx", "--for", c.date}, work);
    std::string expected;
    for (const Expected& e : c.expected) {
        expected += e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " +
                    e.severity + ": " + e.text + "\n";
    }
    bool unreadable = c.files.front().first != "prog.glx";
    if (unreadable) expected = "prog.glx:1:1: error: unable to open file prog.glx for reading\n";
    EXPECT_EQ(result.standardOutput, expected);
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.exitStatus, hasError(c) || unreadable ? 1 : 0);
    // Nothing is left beside the source, nor in the temporary folder.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(work.path())) {
        ++files;
    }
    EXPECT_EQ(files, c.files.size());
}

TEST_P(CheckTable, GivesTheSameProblemsAsJson) {
    const CheckCase& c = GetParam();
    TemporaryFolder work;
    for (const auto& [name, content] : c.files) work.write(name, content);
    ProcessResult result = runCheck({"--format=json", "prog.glx", "--for", c.date}, work);
    std::vector<Expected> expected = c.expected;
    if (c.files.front().first != "prog.glx") {
        expected = {{"prog.glx", 1, 1, "error", "unable to open file prog.glx for reading"}};
    }
    std::string json = "[";
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        json += std::string(i == 0 ? "\n" : ",\n") + "{\"file\": " + jsonText(e.file) +
                ", \"line\": " + std::to_string(e.line) +
                ", \"column\": " + std::to_string(e.column) + ", \"severity\": \"" + e.severity +
                "\", \"message\": " + jsonText(e.text) + "}";
    }
    json += expected.empty() ? "]\n" : "\n]\n";
    EXPECT_EQ(result.standardOutput, json);
}

INSTANTIATE_TEST_SUITE_P(Programs, CheckTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             return std::string(info.param.name);
                         });

// glommerax prints its report for HELP and never loads a file of that name.
TEST(CheckHelpFile, IsNeverLoaded) {
    TemporaryFolder work;
    work.write("help", "WRITE INTEGER 1\n");
    ProcessResult result = runCheck({"help", "--for", "2020-04-05"}, work);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardOutput,
              "help:1:1: error: glommerax takes HELP, in any letter case, for its report and "
              "never loads a file of that name: call it ./help\n");
    EXPECT_EQ(runCheck({"./help", "--for", "2020-04-05"}, work).exitStatus, 0);
}

// The check preprocesses privately, so a folder the interpreter cannot write
// its SOURCE,opp in changes no verdict; a warning says that it cannot load
// the program there.
TEST(CheckWhereTheInterpreterCannotWrite, WarnsAndKeepsItsVerdict) {
    TemporaryFolder work;
    std::filesystem::create_directory(work.file("sub"));
    work.write("sub/prog.glx", "DECLARE CELL 1 AS row\nWRITE INTEGER row\n");
    ProcessRun run;
    run.executable = GLOMMERAX_CHECK_BINARY;
    run.arguments = {"sub/prog.glx", "--for", "2020-04-05"};
    run.workingDirectory = work.path();
    run.environment = {{"TMPDIR", work.path()}};
    ProcessResult writable = runProcessAndWait(run);
    EXPECT_EQ(writable.exitStatus, 0);
    EXPECT_EQ(writable.standardOutput, "");
    namespace fs = std::filesystem;
    fs::permissions(work.file("sub"), fs::perms::owner_read | fs::perms::owner_exec);
    run.heldToPermissions = true;
    ProcessResult held = runProcessAndWait(run);
    run.arguments.push_back("--no-warnings");
    ProcessResult quiet = runProcessAndWait(run);
    fs::permissions(work.file("sub"), fs::perms::owner_all);
    ASSERT_NE(held.exitStatus, 125) << "the capabilities that override permissions stayed";
    EXPECT_EQ(held.exitStatus, 0);
    EXPECT_EQ(held.standardOutput,
              "sub/prog.glx:1:1: warning: glommerax cannot write prog.glx,opp in sub, so it "
              "cannot load the program there\n");
    EXPECT_EQ(quiet.exitStatus, 0);
    EXPECT_EQ(quiet.standardOutput, "");
}

TEST(CheckOptions, NoWarningsKeepsErrorsAndNotes) {
    TemporaryFolder work;
    work.write("prog.glx",
               "IF CELL 1 > 0 THEN IF CELL 2 > 0 THEN WRITE INTEGER 1 ELSE STOP\n"
               "ADD 1 TO 5\n");
    work.write("fine.glx", "WRITE INTEGER 1\n");
    ProcessResult result =
        runCheck({"prog.glx", "fine.glx", "--no-warnings", "--for", "2020-04-05"}, work);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardOutput,
              std::string("prog.glx:1:20: error: instructions of type IF-THEN-ELSE are not "
                          "allowed on 2020-04-05") +
                  kLoops20200405 +
                  "\nprog.glx:1:20: note: glommerax-fit prog.glx --for 2020-04-05 rewrites "
                  "the program so that it loads on that day (0 names renamed, 1 form "
                  "rewritten)\nprog.glx:1:20: note: the nearest day it loads as written is "
                  "2020-05-03: glommerax-days --run 2020-05-03 prog.glx\n");
    result = runCheck({"fine.glx", "--for", "2020-04-05"}, work);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* mistake;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class CheckUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CheckUsage, SaysWhatIsWrongWithStatusTwo) {
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\n");
    ProcessResult result = runCheck(GetParam().arguments, work);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError,
              std::string("glommerax-check: ") + GetParam().mistake +
                  "\nusage: glommerax-check SOURCE... [--for YYYY-MM-DD] [--no-warnings] "
                  "[--format=json]\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckUsage,
    ::testing::Values(
        UsageCase{"NoSource", {"--for", "2020-04-05"}, "no SOURCE given"},
        UsageCase{"NoSuchDate",
                  {"prog.glx", "--for", "2026-02-30"},
                  "--for 2026-02-30: February has 28 days in 2026"},
        UsageCase{"NotADate", {"prog.glx", "--for", "today"}, "--for today: not a date YYYY-MM-DD"},
        UsageCase{"DateMissing", {"prog.glx", "--for"}, "--for needs a date YYYY-MM-DD"},
        UsageCase{"DateTwice",
                  {"prog.glx", "--for", "2020-04-05", "--for=2020-04-06"},
                  "--for given twice"},
        UsageCase{"FormatUnknown", {"prog.glx", "--format=xml"}, "--format takes json or text, not xml"},
        UsageCase{"UnknownOption", {"prog.glx", "--strict"}, "unknown option --strict"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The Vim compiler file fills the quickfix list from glommerax-check, each
// entry with its file, line, column and kind.
TEST(CheckInVim, FillsTheQuickfixList) {
    const char* vim = "/usr/bin/vim";
    if (!std::filesystem::exists(vim)) GTEST_SKIP() << "no " << vim;
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\nWRITE INTEGR 2\nADD 1 TO CELL 1 junk\n");
    std::string binaryFolder = std::filesystem::path(GLOMMERAX_CHECK_BINARY).parent_path();
    work.write("quickfix.vim",
               "set nocompatible\n"
               "let &runtimepath = '" +
                   sourceDirectory() +
                   "/editors/vim,' . &runtimepath\n"
                   "let g:glommerax_check_date = '2020-04-05'\n"
                   "compiler glommerax\n"
                   "let &makeprg = '" +
                   binaryFolder +
                   "/' . &makeprg\n"
                   "silent make\n"
                   "let out = []\n"
                   "for e in getqflist()\n"
                   "  call add(out, bufname(e.bufnr) . '|' . e.lnum . '|' . e.col . '|' . e.type . "
                   "'|' . e.text)\n"
                   "endfor\n"
                   "call writefile(out, 'quickfix.out')\n"
                   "qa!\n");
    ProcessRun run;
    run.executable = vim;
    run.arguments = {"-N", "-u",  "NONE", "-i",           "NONE",
                     "-n", "-es", "-S",   "quickfix.vim", "prog.glx"};
    run.workingDirectory = work.path();
    run.environment = {{"TMPDIR", work.path()}, {"HOME", work.path()}};
    runProcessAndWait(run);
    EXPECT_EQ(work.read("quickfix.out"),
              "prog.glx|2|7|e|\"INTEGR\" does not fit here: did you mean INTEGER?\n"
              "prog.glx|3|17|w|the text \"junk\" after the instruction is ignored\n");
}

}  // namespace
