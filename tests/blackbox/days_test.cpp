// glommerax-days against the interpreter itself: its verdicts, its --rules
// report and its command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "day/calendar_date.h"
#include "support/blackbox.h"
#include "support/repeated_text.h"

namespace fs = std::filesystem;

namespace {

// Runs glommerax-days as a child process in a fresh folder and compares its status and both of its
// output streams with what is expected. The expectation is either a fixed text or the output of
// the interpreter, run on the same source and the same date. Verdict lines are taken apart by
// parseVerdict and held against one interpreter run a day; the command line, the reports of
// --rules and the traces are tables of rows. Most comparisons take a whole stream, so a changed
// wording in the tool needs the same change here, and this usage text serves both the refusals and
// --help.
const char kUsage[] =
    "usage: glommerax-days SOURCE [DAYS] [--from YYYY-MM-DD] [--first] [--calendar]\n"
    "       glommerax-days --rules YYYY-MM-DD\n"
    "       glommerax-days --run YYYY-MM-DD [--trace-errors] [--trace[=N]] "
    "[--trace-format=text|json]\n"
    "                      SOURCE\n";

// Held to permissions, it meets them as any user would, also under root.
ProcessResult runDays(const std::vector<std::string>& arguments,
                      const std::string& workingDirectory, bool heldToPermissions = false) {
    ProcessRun run;
    run.executable = GLOMMERAX_DAYS_BINARY;
    run.arguments = arguments;
    run.workingDirectory = workingDirectory;
    // The program is preprocessed in a private temporary folder.
    run.environment = {{"TMPDIR", workingDirectory}};
    // Root passes over permission bits by its capabilities, so a test of read-only folders would
    // prove nothing without this. The tests that ask for it take status 125 to mean that the
    // capabilities could not be given up.
    run.heldToPermissions = heldToPermissions;
    return runProcessAndWait(run);
}

// The copy keeps its bare name, so the tool and the interpreter are given the same relative name
// and print the same one in their messages. copy_file throws when the target is already there, so
// an example can be copied only once into a folder.
void copyExample(const std::string& name, const TemporaryFolder& work) {
    fs::copy_file(fs::path(sourceDirectory()) / "examples" / name, fs::path(work.file(name)));
}

// The final newline opens no further line: "a\nb\n" gives two lines, as "a\nb" does. An empty line
// in the middle is kept, so an index into the result is the line's place in the output.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The interpreter's message for a line it cannot parse runs over two lines, while a verdict has
// only one. Each newline becomes one space, so the text keeps its length and can be compared from
// its start.
std::string onOneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// The sizes are compared first: for a text shorter than the suffix the subtraction would wrap
// round to a huge position, and compare would throw out_of_range.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What parseVerdict reads from a line. At most one of the two flags is set; with neither, the day
// is rejected even once fitted. The message is the one for the source as written and stays empty
// on a day that loads. The parser sets flags but clears none, so each line needs a new Verdict.
struct Verdict {
    std::string date;
    bool loads = false;
    bool fitted = false;
    std::string message;
};

// One verdict line: the date, its weekday, then "loads", "loads once fitted
// (...), rejected as written: ..." or "rejected: ...; not even once fitted: ...".
bool parseVerdict(const std::string& line, Verdict& verdict) {
    static const std::string kLoads = "  loads";
    static const std::string kFitted = "  loads once fitted (";
    static const std::string kAsWritten = "), rejected as written: ";
    static const std::string kRejected = "  rejected: ";
    static const std::string kNotFitted = "; not even once fitted: ";
    // In "2020-04-05 Sun  loads" the date takes positions 0 to 9, a space is at 10 and the weekday
    // at 11 to 13. With at least 14 characters both substr calls below stay in range, and the rest
    // begins with the two spaces that the fixed parts carry.
    if (line.size() < 14 || line[10] != ' ') return false;
    verdict.date = line.substr(0, 10);
    std::string rest = line.substr(14);
    // Compared whole, not as a prefix, because "  loads once fitted (" begins with the same
    // characters.
    if (rest == kLoads) {
        verdict.loads = true;
        return true;
    }
    if (rest.compare(0, kFitted.size(), kFitted) == 0) {
        size_t asWritten = rest.find(kAsWritten);
        if (asWritten == std::string::npos) return false;
        verdict.fitted = true;
        verdict.message = rest.substr(asWritten + kAsWritten.size());
        // An empty message counts as a line that could not be read. The agreement test asks
        // whether the interpreter's output begins with the message, and every output begins with
        // an empty one.
        return !verdict.message.empty();
    }
    if (rest.compare(0, kRejected.size(), kRejected) != 0) return false;
    // Searched from the end, so a message that held the same words would stay whole. The prefix
    // has no semicolon, so a match can only lie behind it and the length below cannot wrap.
    size_t notFitted = rest.rfind(kNotFitted);
    if (notFitted == std::string::npos) return false;
    verdict.message = rest.substr(kRejected.size(), notFitted - kRejected.size());
    return !verdict.message.empty();
}

// An example and what its sixty days must contain. The two flags keep the comparison from passing
// on one kind of day alone: a row with both set needs at least one day that loads and at least one
// that does not.
struct AgreementCase {
    const char* example;
    bool loadsOnSomeDays;
    bool rejectedOnSomeDays;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing row would be shown as raw bytes instead of by its name.
void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.example; }

class DaysAgreeWithTheInterpreter : public ::testing::TestWithParam<AgreementCase> {};

// Sixty days across a new year, and so across its day without names.
TEST_P(DaysAgreeWithTheInterpreter, OnSixtyConsecutiveDays) {
    const AgreementCase& c = GetParam();
    const int kDays = 60;
    TemporaryFolder work;
    copyExample(c.example, work);
    ProcessResult days =
        runDays({c.example, std::to_string(kDays), "--from", "2025-12-20", "--first"}, work.path());
    ASSERT_EQ(days.exitStatus, 0);
    EXPECT_EQ(days.standardError, "");
    std::vector<std::string> lines = linesOf(days.standardOutput);
    // Sixty verdicts and one line of totals make 61. This is an ASSERT because the loop and the
    // last check index into the lines without looking at the size again.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kDays + 1)) << days.standardOutput;

    CalendarDate first;
    ASSERT_TRUE(dateFromYmd(2025, 12, 20, first));
    int loadingDays = 0;
    int fittedDays = 0;
    for (int day = 0; day < kDays; ++day) {
        Verdict verdict;
        ASSERT_TRUE(parseVerdict(lines[day], verdict)) << lines[day];
        // The dates must follow each other without a gap: day 0 is 2025-12-20, day 12 is
        // 2026-01-01 and day 59 is 2026-02-17. The next line hands this same date to the
        // interpreter, so a wrong one would compare different days.
        ASSERT_EQ(verdict.date, isoDate(addDays(first, day)));
        std::string output = runInterpreter({c.example}, verdict.date, work.path()).standardOutput;
        // The interpreter ends its output with these words when it refuses a program, with no
        // newline after them. Its output is the evidence here, not its exit status.
        bool interpreterLoads = !endsWith(output, std::string("UNABLE TO READ FILE ") + c.example);
        EXPECT_EQ(verdict.loads, interpreterLoads) << verdict.date << ": " << output;
        fittedDays += verdict.fitted ? 1 : 0;
        if (verdict.loads) {
            ++loadingDays;
        } else {
            // The message has to be the beginning of what the interpreter printed. More may follow
            // it there, at least the words about the unreadable file, so equality would be too
            // strict.
            EXPECT_EQ(onOneLine(output).rfind(verdict.message, 0), 0u)
                << verdict.date << ": " << verdict.message << " / " << output;
        }
    }
    // Both sides are truth values: for hello.glx, which must load on all sixty days, loadingDays
    // is 60, so this line compares true with true and the next one false with false.
    EXPECT_EQ(loadingDays > 0, c.loadsOnSomeDays);
    EXPECT_EQ(loadingDays < kDays, c.rejectedOnSomeDays);
    // The totals are rebuilt from the verdicts counted above, so the tool's own sum is checked
    // against its own lines. An example that loads on all days gives "60 of 60 days load
    // hello.glx, 0 more once fitted".
    EXPECT_EQ(lines[kDays], std::to_string(loadingDays) + " of " + std::to_string(kDays) +
                                " days load " + c.example + ", " + std::to_string(fittedDays) +
                                " more once fitted");
}

INSTANTIATE_TEST_SUITE_P(Examples, DaysAgreeWithTheInterpreter,
                         ::testing::Values(AgreementCase{"loops.glx", true, true},
                                           AgreementCase{"recursion.glx", true, true},
                                           AgreementCase{"hello.glx", true, false}),
                         [](const ::testing::TestParamInfo<AgreementCase>& info) {
                             std::string name = info.param.example;
                             return name.substr(0, name.find('.'));
                         });

// These examples use no names and only types that every day allows.
class EveryDayExample : public ::testing::TestWithParam<const char*> {};

// The 400 days run from 2023-12-01 to 2025-01-03, across two new years and the 29th of February
// 2024. The interpreter is not run here; the last line alone tells whether any day was rejected.
TEST_P(EveryDayExample, LoadsOnEveryDayOfMoreThanAYear) {
    TemporaryFolder work;
    copyExample(GetParam(), work);
    // Put beside each example, so that one which includes it finds it in the folder the tool runs
    // in. The rows must not name lib.glx itself, since the second copy would throw.
    copyExample("lib.glx", work);
    ProcessResult days = runDays({GetParam(), "400", "--from", "2023-12-01"}, work.path());
    std::vector<std::string> lines = linesOf(days.standardOutput);
    // Stops the test before back(), which is undefined on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              std::string("400 of 400 days load ") + GetParam() + ", 0 more once fitted");
}

INSTANTIATE_TEST_SUITE_P(Examples, EveryDayExample,
                         ::testing::Values("hello.glx", "echo.glx", "arithmetic.glx", "macros.glx",
                                           "condition.glx", "include.glx"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

class RulesOfADate : public ::testing::TestWithParam<const char*> {};

// The tool is given the date as an argument, the interpreter is run as if on that date with HELP
// as its only argument, and the two reports must be the same to the byte.
TEST_P(RulesOfADate, AreTheInterpretersHelpReport) {
    TemporaryFolder work;
    ProcessResult rules = runDays({"--rules", GetParam()}, work.path());
    ProcessResult help = runInterpreter({"HELP"}, GetParam(), work.path());
    EXPECT_EQ(rules.exitStatus, 0);
    EXPECT_EQ(rules.standardError, "");
    // Two empty outputs would be equal as well, so the equality below counts only together with
    // this check.
    EXPECT_FALSE(rules.standardOutput.empty());
    EXPECT_EQ(rules.standardOutput, help.standardOutput);
}

INSTANTIATE_TEST_SUITE_P(Dates, RulesOfADate,
                         ::testing::Values("2001-01-27", "2024-01-01", "2020-04-05", "2026-02-28"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest allows no hyphen in a test name: "2001-01-27" becomes
                             // "On20010127".
                             std::erase(name, '-');
                             return "On" + name;
                         });

// A command line that must be refused. The mistake is the text between the tool's prefix and the
// newline before the usage; the row's name becomes the name of the test.
struct BadArguments {
    const char* name;
    std::vector<std::string> arguments;
    const char* mistake;
};

void PrintTo(const BadArguments& c, std::ostream* out) { *out << c.name; }

class DaysCommandLine : public ::testing::TestWithParam<BadArguments> {};

// The source is written for every row, and it is one that loads, so a row that names prog.glx can
// fail only by its arguments. The whole of standard error is compared: one mistake, then the
// usage, and nothing else.
TEST_P(DaysCommandLine, SaysWhatIsWrongAndGivesTheUsageOnStandardError) {
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\n");
    ProcessResult result = runDays(GetParam().arguments, work.path());
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError,
              std::string("glommerax-days: ") + GetParam().mistake + "\n" + kUsage);
}

// The numbers stand right at the limits: 0 and 36601 are the first values outside 1 to 36600, and
// three days from 9999-12-30 are one more than the calendar has, where DaysSpan shows that two
// still fit. February is refused with the length it has in the year given, 29 days in 2020 and 28
// in 2026. "Help" in mixed case shows that the word is taken in any case. Names must differ from
// row to row, since GoogleTest refuses two tests of one name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DaysCommandLine,
    ::testing::Values(
        BadArguments{"Nothing", {}, "no SOURCE given"},
        BadArguments{"RulesWithoutDate", {"--rules"}, "--rules needs a date YYYY-MM-DD"},
        BadArguments{"RulesOnNoDay",
                     {"--rules", "2020-02-30"},
                     "--rules 2020-02-30: February has 29 days in 2020"},
        BadArguments{"RulesToday", {"--rules", "today"}, "--rules today: not a date YYYY-MM-DD"},
        BadArguments{"RulesOnAShortDate",
                     {"--rules", "2020-1-01"},
                     "--rules 2020-1-01: not a date YYYY-MM-DD"},
        BadArguments{"RulesAndASource",
                     {"--rules", "2020-01-01", "prog.glx"},
                     "--rules takes a date and nothing else"},
        BadArguments{"RulesAndFrom",
                     {"--rules", "2020-01-01", "--from", "2020-01-01"},
                     "--rules takes a date and nothing else"},
        BadArguments{"ZeroDays", {"prog.glx", "0"}, "DAYS must be a whole number from 1 to 36600"},
        BadArguments{
            "TooManyDays", {"prog.glx", "36601"}, "DAYS must be a whole number from 1 to 36600"},
        BadArguments{
            "DaysNotANumber", {"prog.glx", "abc"}, "DAYS must be a whole number from 1 to 36600"},
        BadArguments{
            "DaysHalfANumber", {"prog.glx", "5x"}, "DAYS must be a whole number from 1 to 36600"},
        BadArguments{
            "TwoDayCounts", {"prog.glx", "5", "6"}, "one SOURCE and one DAYS at most, not also 6"},
        BadArguments{"FromWithoutDate", {"prog.glx", "--from"}, "--from needs a date YYYY-MM-DD"},
        BadArguments{"FromOnNoDay",
                     {"prog.glx", "--from", "2026-02-30"},
                     "--from 2026-02-30: February has 28 days in 2026"},
        BadArguments{"FromTwice",
                     {"prog.glx", "--from", "2020-01-01", "--from", "2020-01-02"},
                     "--from given twice"},
        BadArguments{"FromWithoutDashes",
                     {"prog.glx", "--from", "20200101"},
                     "--from 20200101: not a date YYYY-MM-DD"},
        BadArguments{"PastTheLastDay",
                     {"prog.glx", "3", "--from", "9999-12-30"},
                     "the days would run past 9999-12-31"},
        BadArguments{"UnknownOption", {"prog.glx", "--days", "3"}, "unknown option --days"},
        BadArguments{"HelpIsNoSource",
                     {"Help", "3"},
                     "SOURCE cannot be HELP, which glommerax takes for its report: use --rules"},
        BadArguments{
            "TraceWithoutRun", {"prog.glx", "--trace-errors"}, "--trace-errors goes with --run"},
        BadArguments{"StepsTracedWithoutRun", {"prog.glx", "--trace"}, "--trace goes with --run"},
        BadArguments{"StepsTracedTwice",
                     {"--run", "2020-01-01", "--trace", "--trace=5", "prog.glx"},
                     "--trace given twice"},
        BadArguments{"StepsTracedByNoNumber",
                     {"--run", "2020-01-01", "--trace=ten", "prog.glx"},
                     "--trace=N takes a whole number of instructions"},
        BadArguments{"StepsTracedByANegativeNumber",
                     {"--run", "2020-01-01", "--trace=-1", "prog.glx"},
                     "--trace=N takes a whole number of instructions"},
        BadArguments{"StepsTracedByNothing",
                     {"--run", "2020-01-01", "--trace=", "prog.glx"},
                     "--trace=N takes a whole number of instructions"},
        BadArguments{"TraceFormatWithoutTrace",
                     {"--run", "2020-01-01", "--trace-format=json", "prog.glx"},
                     "--trace-format goes with --trace"},
        BadArguments{"TraceFormatUnknown",
                     {"--run", "2020-01-01", "--trace", "--trace-format=xml", "prog.glx"},
                     "--trace-format takes text or json"},
        BadArguments{"TraceFormatTwice",
                     {"--run", "2020-01-01", "--trace", "--trace-format=json", "--trace-format",
                      "text", "prog.glx"},
                     "--trace-format given twice"},
        BadArguments{
            "JsonTraceWithMessagesTraced",
            {"--run", "2020-01-01", "--trace", "--trace-format=json", "--trace-errors", "prog.glx"},
            "--trace-errors goes with a text trace, not with --trace-format=json"},
        BadArguments{"StepsTracedInTheRules",
                     {"--rules", "2020-01-01", "--trace"},
                     "--rules takes a date and nothing else"},
        BadArguments{"RunWithoutSource", {"--run", "2020-01-01"}, "--run needs a SOURCE"},
        BadArguments{"RunOnNoDay",
                     {"--run", "2020-13-01", "prog.glx"},
                     "--run 2020-13-01: there is no month 13"},
        BadArguments{"RunWithDays",
                     {"--run", "2020-01-01", "prog.glx", "3"},
                     "--run takes a date, a SOURCE, --trace-errors and --trace, nothing else"},
        BadArguments{"RulesAsCalendar",
                     {"--rules", "2020-01-01", "--calendar"},
                     "--rules takes a date and nothing else"},
        BadArguments{"RunAsCalendar",
                     {"--run", "2020-01-01", "--calendar", "prog.glx"},
                     "--run takes a date, a SOURCE, --trace-errors and --trace, nothing else"}),
    [](const ::testing::TestParamInfo<BadArguments>& info) { return info.param.name; });

TEST(DaysHelp, PrintsTheUsageOnStandardOutput) {
    TemporaryFolder work;
    ProcessResult result = runDays({"--help"}, work.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, "");
    // Only the beginning is compared, so the help may go on after the usage. A refused command
    // line, in contrast, must end with it.
    EXPECT_EQ(result.standardOutput.rfind(kUsage, 0), 0u) << result.standardOutput;
}

// The upper end from the inside: the second day is 9999-12-31 itself. The command-line row
// PastTheLastDay asks for one day more and is refused.
TEST(DaysSpan, ReachesTheLastDayOfTheCalendar) {
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\n");
    ProcessResult result = runDays({"prog.glx", "2", "--from", "9999-12-30"}, work.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(
        result.standardOutput,
        "9999-12-30 Thu  loads\n9999-12-31 Fri  loads\n2 of 2 days load prog.glx, 0 more once "
        "fitted\n");
}

// A rejected day lists every reason, each where it stands; --first keeps
// the interpreter's first message alone.
TEST(DaysReasons, AreEveryReasonOfARejectedDay) {
    TemporaryFolder work;
    // Two things break the rules of the first day: the name, whose letters 'r', 'o' and 'w' are
    // 114, 111 and 119 and so above 78, and the IF-THEN. Both are allowed on the day after, so one
    // run shows a rejected day and a loading one.
    work.write("prog.glx", "DECLARE CELL 1 AS row\nWRITE INTEGER row\nIF row > 0 THEN STOP\n");
    ProcessResult all = runDays({"prog.glx", "2", "--from", "2020-04-04"}, work.path());
    // A rejected day is an answer and not a failure of the tool, so the status is 0.
    EXPECT_EQ(all.exitStatus, 0);
    EXPECT_EQ(all.standardOutput,
              "2020-04-04 Sat  loads once fitted (1 name renamed, 1 form rewritten), rejected as "
              "written:\n"
              "    prog.glx:1:19: the name \"row\" breaks the rules of 2020-04-04: its characters "
              "must be in ASCII range 40-78 ('(' .. 'N'), and 'r', 'o', 'w' are not; used 2 more "
              "times, on lines 2 and 3\n"
              "    prog.glx:3:1: instructions of type IF-THEN are not allowed on 2020-04-04; of "
              "the conditionals and loops the day allows IF-THEN-UNLESS\n"
              "2020-04-05 Sun  loads\n"
              "1 of 2 days load prog.glx, 1 more once fitted\n");
    ProcessResult first =
        runDays({"prog.glx", "2", "--from", "2020-04-04", "--first"}, work.path());
    // The same two days in the short form. The verdict and the count of changes stay as they were;
    // the reasons shrink to one message on the verdict's own line, without a place, which is the
    // form parseVerdict reads.
    EXPECT_EQ(first.standardOutput,
              "2020-04-04 Sat  loads once fitted (1 name renamed, 1 form rewritten), rejected as "
              "written: ERROR, \"row\" is not a valid name; characters must be in ASCII range "
              "40-78.\n"
              "2020-04-05 Sun  loads\n"
              "1 of 2 days load prog.glx, 1 more once fitted\n");
}

// An included file that is no program is shown once, as the check shows it:
// its first failing line and its first failing directive, each with the
// count of the others, and nothing of its other lines.
TEST(DaysReasons, ShowAnIncludedFileThatIsNoProgramOnce) {
    TemporaryFolder work;
    work.write("secrets.txt", "user=alice\npassword=hunter2\ntoken=abc123 ##x\nkey=two\n");
    // The backslash keeps the inner dot as part of the file name; the dot at the end closes the
    // name.
    work.write("prog.glx", "##<secrets\\.txt.\nWRITE INTEGER 2\n");
    ProcessResult all = runDays({"prog.glx", "1", "--from", "2020-04-05"}, work.path());
    // Compared whole, so the text of the second and fourth lines turning up anywhere in the report
    // would fail the test.
    EXPECT_EQ(all.standardOutput,
              "2020-04-05 Sun  rejected:\n"
              "    secrets.txt:1:1: no instruction begins with \"user=alice\"; most lines of "
              "secrets.txt are no instructions: 2 more do not parse, not shown\n"
              "    secrets.txt:3:14: unknown preprocessor directive \"##x\" in line 3.\n"
              "0 of 1 days load prog.glx, 0 more once fitted\n");
}

// A day on which not even the fit helps says why under its reasons, or after
// the first message in the short form.
TEST(DaysReasons, EndWithWhyNotEvenTheFitHelps) {
    TemporaryFolder work;
    work.write("jump.glx", "WRITE INTEGER 1\nGOTO 1\n");
    // Shared by both forms because only what stands before it differs: four spaces on a line of
    // its own in the long form, "; " behind the message in the short one. It brings its own
    // newline, so the line of totals is appended directly.
    const std::string kRefusal =
        "not even once fitted: jump.glx:2:1: GOTO is not allowed on 2024-08-02, and nothing else "
        "does "
        "what it does\n";
    ProcessResult all = runDays({"jump.glx", "1", "--from", "2024-08-02"}, work.path());
    EXPECT_EQ(all.standardOutput,
              "2024-08-02 Fri  rejected:\n"
              "    jump.glx:2:1: instructions of type GOTO are not allowed on 2024-08-02; the day "
              "allows GOSUB instead\n"
              "    " +
                  kRefusal + "0 of 1 days load jump.glx, 0 more once fitted\n");
    ProcessResult first =
        runDays({"jump.glx", "1", "--from", "2024-08-02", "--first"}, work.path());
    EXPECT_EQ(
        first.standardOutput,
        "2024-08-02 Fri  rejected: ERROR, instructions of type GOTO are not allowed today.; " +
            kRefusal + "0 of 1 days load jump.glx, 0 more once fitted\n");
}

// A reason and the fit's refusal stand where the text was written, and say
// the program's own line where a LINE label made it another.
TEST(DaysReasons, NameTheProgramsOwnLineWhereItIsAnother) {
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\nLINE 40: GOTO 1\n");
    ProcessResult all = runDays({"prog.glx", "1", "--from", "2024-08-02"}, work.path());
    EXPECT_EQ(all.standardOutput,
              "2024-08-02 Fri  rejected:\n"
              "    prog.glx:2:10: instructions of type GOTO are not allowed on 2024-08-02; the day "
              "allows GOSUB instead (program line 40)\n"
              "    not even once fitted: prog.glx:2:10: GOTO is not allowed on 2024-08-02, and "
              "nothing else does what it does (program line 40)\n"
              "0 of 1 days load prog.glx, 0 more once fitted\n");
}

// Nothing is written beside the source. Where the interpreter itself could
// not write its SOURCE,opp (the folder is not writable, or a file of that
// name is not), each day is judged as where it could, and a warning says
// once that the interpreter cannot load the program there.
struct Unwritable {
    // Becomes the name of the test, so it may hold letters, digits and underscores only.
    const char* name;
    const char* made;  // what is made read-only inside the work folder
};

void PrintTo(const Unwritable& row, std::ostream* out) { *out << row.name; }

class DaysWhereTheInterpreterCannotWrite : public ::testing::TestWithParam<Unwritable> {};

// Each form is run twice with the same arguments, first where writing is possible and then where
// it is not. The first run's output is the expectation for the second, so only the warning may
// differ between them.
TEST_P(DaysWhereTheInterpreterCannotWrite, AreJudgedAsWhereItCan) {
    const Unwritable& row = GetParam();
    TemporaryFolder work;
    fs::create_directory(work.file("sub"));
    // Rejected on 2020-04-04 and loading on 2020-04-05, as DaysReasons shows, so the three days
    // compared here hold verdicts of both kinds.
    work.write("sub/prog.glx", "DECLARE CELL 1 AS row\nWRITE INTEGER row\nIF row > 0 THEN STOP\n");
    for (const char* form : {"", "--first", "--calendar"}) {
        std::vector<std::string> arguments = {"sub/prog.glx", "3", "--from", "2020-04-04"};
        if (*form != '\0') arguments.push_back(form);
        ProcessResult writable = runDays(arguments, work.path());
        EXPECT_EQ(writable.standardError, "");
        // The tool must not leave the interpreter's ,opp file beside the source, not even where it
        // could write one.
        EXPECT_FALSE(fs::exists(work.file("sub/prog.glx,opp")));
        // The folder is there already; the ,opp file has to be made before its permissions can be
        // taken away.
        if (std::string(row.made) != "sub") work.write(row.made, "");
        // Reading and entering stay allowed, so prog.glx can still be reached through the folder.
        // Only making a new file in it, or writing to the existing one, is refused.
        fs::permissions(work.file(row.made), fs::perms::owner_read | fs::perms::owner_exec);
        ProcessResult held = runDays(arguments, work.path(), true);
        // Given back before any check, because the ASSERT below leaves the test and the work
        // folder must then still be removable.
        fs::permissions(work.file(row.made), fs::perms::owner_all);
        // The next form again starts without this file, which its first checks rely on. In the row
        // that made only the folder read-only there is nothing to remove, and remove then returns
        // false without an error.
        fs::remove(work.file("sub/prog.glx,opp"));
        // An ASSERT, since with the permissions passed over the second run would show nothing
        // about a folder that cannot be written.
        ASSERT_NE(held.exitStatus, 125) << "the capabilities that override permissions stayed";
        EXPECT_EQ(held.exitStatus, 0);
        EXPECT_EQ(held.standardOutput, writable.standardOutput) << form;
        // The warning stands once for all three days, and it is the whole of standard error.
        EXPECT_EQ(held.standardError,
                  "glommerax-days: warning: glommerax cannot write prog.glx,opp in sub, so it "
                  "cannot load the program there\n");
    }
}

// --run loads as the interpreter does and is rejected there; no other day
// would help, and the warning says why.
TEST(DaysRunWhereTheInterpreterCannotWrite, SaysWhyItIsRejected) {
    TemporaryFolder work;
    fs::create_directory(work.file("sub"));
    work.write("sub/prog.glx", "WRITE INTEGER 1\n");
    fs::permissions(work.file("sub"), fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions are taken away just before this run and given back just after it, before any
    // check can end the test.
    ProcessResult held = runDays({"--run", "2020-04-05", "sub/prog.glx"}, work.path(), true);
    fs::permissions(work.file("sub"), fs::perms::owner_all);
    ASSERT_NE(held.exitStatus, 125) << "the capabilities that override permissions stayed";
    // Judging the days ends with 0 under the same conditions; running the program ends with 1,
    // because here the load itself is rejected.
    EXPECT_EQ(held.exitStatus, 1);
    // Nothing follows the warning: a rejected --run can name the nearest day that loads, but here
    // none may be offered.
    EXPECT_EQ(held.standardError,
              "glommerax-days: warning: glommerax cannot write prog.glx,opp in sub, so it "
              "cannot load the program there\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, DaysWhereTheInterpreterCannotWrite,
                         ::testing::Values(Unwritable{"FolderNotWritable", "sub"},
                                           Unwritable{"FileNotWritable", "sub/prog.glx,opp"}),
                         [](const ::testing::TestParamInfo<Unwritable>& info) {
                             return info.param.name;
                         });

TEST(DaysWithoutATemporaryFolder, SayWhyWithStatusTwo) {
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\n");
    // Set up by hand, because runDays points TMPDIR at the work folder, and this test needs it to
    // name a folder that was never made.
    ProcessRun run;
    run.executable = GLOMMERAX_DAYS_BINARY;
    run.arguments = {"prog.glx", "2"};
    run.workingDirectory = work.path();
    run.environment = {{"TMPDIR", work.file("missing")}};
    ProcessResult result = runProcessAndWait(run);
    // Status 2 although the command line is right. A source that cannot be read gives status 1, as
    // the next test shows, so the two faults can be told apart.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "glommerax-days: cannot make a temporary folder in " +
                                        work.file("missing") + ": No such file or directory\n");
}

TEST(DaysUnreadableSource, IsReportedOnceWithStatusOne) {
    TemporaryFolder work;
    // A folder with the name of a source: it exists, so the reason given has to be another one
    // than for a missing file.
    std::filesystem::create_directory(work.file("folder.glx"));
    ProcessResult missing = runDays({"nosuch.glx", "5"}, work.path());
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.standardOutput, "");
    // Five days were asked for and the message stands once: the source is the trouble, not any of
    // the days.
    EXPECT_EQ(missing.standardError,
              "glommerax-days: cannot read nosuch.glx: No such file or directory\n");
    ProcessResult folder = runDays({"folder.glx", "5"}, work.path());
    EXPECT_EQ(folder.exitStatus, 1);
    EXPECT_EQ(folder.standardError, "glommerax-days: cannot read folder.glx: Is a directory\n");
}

// Messages in a subroutine called from a loop body, in a loop body itself,
// and at the top level, which ends the run.
const char kFailingProgram[] =
    "WHILE CELL 1 < 3 DO GOSUB 20\n"
    "REPEAT MOD 0 BY CELL 2 UNTIL 1\n"
    "WRITE INTEGER CELL 1\n"
    "ADD 1 TO 5\n"
    "WRITE INTEGER 9\n"
    "LINE 20: ADD 1 TO CELL 1\n"
    "MOD 0 BY CELL 2\n"
    "RETURN\n";

// The loop calls the subroutine until CELL 1 is 3, so its MOD fails three times; the body of the
// REPEAT fails once, and then 3 is written. ADD 1 TO 5 fails at the top level and ends the run, so
// the 9 is never written. That makes five messages, the same with and without the trace.
TEST(DaysRun, RunsTheProgramAsTheInterpreterDoesOnThatDay) {
    TemporaryFolder work;
    work.write("prog.glx", kFailingProgram);
    ProcessResult interpreter = runInterpreter({"prog.glx"}, "2024-08-02", work.path());
    for (bool traced : {false, true}) {
        std::vector<std::string> arguments = {"--run", "2024-08-02", "prog.glx"};
        // Position 2 is behind the date and before the source, giving --run 2024-08-02
        // --trace-errors prog.glx.
        if (traced) arguments.insert(arguments.begin() + 2, "--trace-errors");
        ProcessResult run = runDays(arguments, work.path());
        // The run ended in an error of the program, yet the status is 0: it speaks of the load,
        // which succeeded.
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.standardOutput, interpreter.standardOutput);
        EXPECT_EQ(run.standardError,
                  traced ? "prog.glx:7:1: HEY, MODULO ZERO IS A VERY BAD IDEA (program line 21)\n"
                           "prog.glx:7:1: HEY, MODULO ZERO IS A VERY BAD IDEA (program line 21)\n"
                           "prog.glx:7:1: HEY, MODULO ZERO IS A VERY BAD IDEA (program line 21)\n"
                           "prog.glx:2:8: HEY, MODULO ZERO IS A VERY BAD IDEA\n"
                           "prog.glx:4:1: ERROR, ARITHMETIC INSTRUCTION MUST "
                           "HAVE MEMORY TARGET, STUPID!\n"
                         : "");
    }
    // Fixes the interpreter's own text too, so that the comparison above cannot pass on two
    // outputs that are wrong in the same way. The messages run into each other there without
    // newlines; only the trace gives each a line.
    EXPECT_EQ(interpreter.standardOutput,
              "HEY, MODULO ZERO IS A VERY BAD IDEAHEY, MODULO ZERO IS A VERY BAD IDEAHEY, MODULO "
              "ZERO IS A VERY BAD IDEAHEY, MODULO ZERO IS A VERY BAD IDEA3 ERROR, ARITHMETIC "
              "INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!");
}

// A jump loop, with a message in a body at every pass.
TEST(DaysRun, TracesMessagesInAJumpLoop) {
    TemporaryFolder work;
    work.write("prog.glx",
               "COPY 3 TO CELL 1\n"
               "LINE 10: WRITE CHAR 46\n"
               "SUB 1 FROM CELL 1\n"
               "IF 1 THEN ADD 1 TO nothing\n"
               "IF CELL 1 > 0 THEN GOTO 10\n"
               "COPY \"ab\" TO 5\n");
    ProcessResult run = runDays({"--run", "2020-04-05", "--trace-errors", "prog.glx"}, work.path());
    const std::string kMessage = "ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
    EXPECT_EQ(run.standardOutput, "." + repeated(kMessage, 4));
    EXPECT_EQ(run.standardError,
              repeated("prog.glx:4:11: " + kMessage + " (program line 12)\n", 3) +
                  "prog.glx:6:1: " + kMessage + " (program line 14)\n");
}

// A message is placed in the file its instruction was written in, at the
// column it stands at there, before a macro expanded the line and whatever
// the program counts the line as.
TEST(DaysRun, TracesMessagesWhereTheirInstructionsWereWritten) {
    TemporaryFolder work;
    // "IF ONE() THEN " has 14 characters, so the DIV is at column 15 as written; in the expanded
    // line "IF 1 THEN " it would be at 11.
    work.write("prog.glx", "##:ONE 1\nIF ONE() THEN DIV 0 BY CELL 2 // ONE()\n##<inc.\n");
    work.write("inc", "WRITE CHAR 65\n  ADD 1 TO 5\n");
    ProcessResult run = runDays({"--run", "2024-08-05", "--trace-errors", "prog.glx"}, work.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardError,
              "prog.glx:2:15: HEY, DIVISION BY ZERO IS A VERY BAD IDEA\n"
              "inc:2:3: ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID! (program "
              "line 4)\n");
}

// --trace writes each instruction the run performs to standard error, with
// the file and line it was written on and its text as written, and after it
// the cells and names it changed, the messages it printed and where a jump
// goes on; standard output stays the interpreter's.
struct TracedRun {
    const char* name;
    // Given to the tool and to the interpreter alike. It must be a day on which the row's program
    // loads as written, since the test asks for status 0.
    const char* date;
    // Placed between the date and the source.
    std::vector<std::string> options;
    const char* program;
    // The whole of standard error in its order. In the JSON rows cell values are numbers with a
    // sign: the byte E9 copied to cell 10 is 233 unsigned and appears as -23, after 92 for the
    // backslash and 34 for the quote.
    const char* traced;
};

void PrintTo(const TracedRun& row, std::ostream* out) { *out << row.name; }

class DaysTrace : public ::testing::TestWithParam<TracedRun> {};

// The interpreter's run without any trace gives the expected standard output, so a trace line that
// strayed into it, or a run changed by being watched, would fail here.
TEST_P(DaysTrace, WritesEachInstructionAndWhatItChanged) {
    const TracedRun& row = GetParam();
    TemporaryFolder work;
    work.write("prog.glx", row.program);
    // Written for every row, but read only by a program with "##<lib." in it. The label 50 is what
    // GOSUB 50 looks for; unlike a GOTO, the call goes on at the labelled line itself.
    work.write("lib", "LINE 50: ADD 7 TO CELL 5\nRETURN\n");
    ProcessResult interpreter = runInterpreter({"prog.glx"}, row.date, work.path());
    std::vector<std::string> arguments = {"--run", row.date};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.push_back("prog.glx");
    ProcessResult run = runDays(arguments, work.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardOutput, interpreter.standardOutput);
    EXPECT_EQ(run.standardError, row.traced);
}

// In the AtMostN rows the WHILE is tested 11 times, its body runs 10 times and the WRITE once, 22
// instructions in all; two are shown, which leaves "20 more". In JSON a place is the entry's
// number counted from 0. It is told before the first step that needs it: place 5 stands before
// step 3, which jumps to it, and place 4, the WRITE that is jumped over, is never told.
INSTANTIATE_TEST_SUITE_P(
    Runs, DaysTrace,
    ::testing::Values(
        // A GOTO goes on after its line: the trace says where.
        TracedRun{"GotoLoop",
                  "2024-02-22",
                  {"--trace"},
                  "COPY 0 TO CELL 1\n"
                  "ADD 1 TO CELL 1\n"
                  "IF CELL 1 < 2 THEN GOTO 1\n"
                  "GOTO 5\n"
                  "WRITE INTEGER 9\n"
                  "WRITE INTEGER CELL 1\n",
                  "prog.glx:1: COPY 0 TO CELL 1\n"
                  "    cell 1 = 0\n"
                  "prog.glx:2: ADD 1 TO CELL 1\n"
                  "    cell 1 = 1\n"
                  "prog.glx:3: IF CELL 1 < 2 THEN GOTO 1\n"
                  "    goes on at prog.glx:2\n"
                  "prog.glx:2: ADD 1 TO CELL 1\n"
                  "    cell 1 = 2\n"
                  "prog.glx:3: IF CELL 1 < 2 THEN GOTO 1\n"
                  "prog.glx:4: GOTO 5\n"
                  "    goes on at prog.glx:6\n"
                  "prog.glx:6: WRITE INTEGER CELL 1\n"},
        // A subroutine of an included file, called and returned from, and
        // a name bound to a cell.
        TracedRun{"Subroutine",
                  "2024-07-08",
                  {"--trace"},
                  "DECLARE CELL 5 AS total\n"
                  "GOSUB 50\n"
                  "WRITE INTEGER total\n"
                  "STOP\n"
                  "##<lib.\n",
                  "prog.glx:1: DECLARE CELL 5 AS total\n"
                  "    total -> cell 5\n"
                  "prog.glx:2: GOSUB 50\n"
                  "    goes on at lib:1\n"
                  "lib:1: LINE 50: ADD 7 TO CELL 5\n"
                  "    cell 5 = 7\n"
                  "lib:2: RETURN\n"
                  "    goes on at prog.glx:3\n"
                  "prog.glx:3: WRITE INTEGER total\n"
                  "prog.glx:4: STOP\n"},
        // Bodies run as instructions of their own: a loop's line stands
        // before each of its tests, an ELSE body after the IF that chose it,
        // and a GOTO in a body acts once the loop is done.
        TracedRun{"Bodies",
                  "2024-07-08",
                  {"--trace"},
                  "WHILE CELL 1 < 2 DO ADD 1 TO CELL 1\n"
                  "IF CELL 1 = 0 THEN WRITE CHAR 63 ELSE COPY \"ab\" TO CELL 8\n"
                  "DO IF 1 THEN ADD 2 TO CELL 3 UNTIL CELL 3 > 3\n",
                  "prog.glx:1: WHILE CELL 1 < 2 DO ADD 1 TO CELL 1\n"
                  "prog.glx:1: ADD 1 TO CELL 1\n"
                  "    cell 1 = 1\n"
                  "prog.glx:1: WHILE CELL 1 < 2 DO ADD 1 TO CELL 1\n"
                  "prog.glx:1: ADD 1 TO CELL 1\n"
                  "    cell 1 = 2\n"
                  "prog.glx:1: WHILE CELL 1 < 2 DO ADD 1 TO CELL 1\n"
                  "prog.glx:2: IF CELL 1 = 0 THEN WRITE CHAR 63 ELSE COPY \"ab\" TO CELL 8\n"
                  "prog.glx:2: COPY \"ab\" TO CELL 8\n"
                  "    cell 8 = 97\n"
                  "    cell 9 = 98\n"
                  "prog.glx:3: IF 1 THEN ADD 2 TO CELL 3\n"
                  "prog.glx:3: ADD 2 TO CELL 3\n"
                  "    cell 3 = 2\n"
                  "prog.glx:3: DO IF 1 THEN ADD 2 TO CELL 3 UNTIL CELL 3 > 3\n"
                  "prog.glx:3: IF 1 THEN ADD 2 TO CELL 3\n"
                  "prog.glx:3: ADD 2 TO CELL 3\n"
                  "    cell 3 = 4\n"
                  "prog.glx:3: DO IF 1 THEN ADD 2 TO CELL 3 UNTIL CELL 3 > 3\n"},
        // A failure in a body is shown and the body's loop goes on; one at
        // the top level ends the run. With --trace-errors the message is
        // also told as that option tells it.
        TracedRun{"FailingInstructions",
                  "2024-02-22",
                  {"--trace", "--trace-errors"},
                  "IF 1 THEN DIV 0 BY CELL 1\n"
                  "LINE 7: ADD 1 TO 5\n"
                  "WRITE INTEGER 1\n",
                  "prog.glx:1: IF 1 THEN DIV 0 BY CELL 1\n"
                  "prog.glx:1: DIV 0 BY CELL 1\n"
                  "prog.glx:1:11: HEY, DIVISION BY ZERO IS A VERY BAD IDEA\n"
                  "    fails: HEY, DIVISION BY ZERO IS A VERY BAD IDEA\n"
                  "prog.glx:2: LINE 7: ADD 1 TO 5\n"
                  "prog.glx:2:1: ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, "
                  "STUPID! (program line 7)\n"
                  "    fails: ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!\n"},
        // At most N instructions are shown; one line says how many more ran.
        TracedRun{"AtMostN",
                  "2024-02-22",
                  {"--trace=2"},
                  "WHILE CELL 1 < 10 DO ADD 1 TO CELL 1\nWRITE INTEGER CELL 1\n",
                  "prog.glx:1: WHILE CELL 1 < 10 DO ADD 1 TO CELL 1\n"
                  "prog.glx:1: ADD 1 TO CELL 1\n"
                  "    cell 1 = 1\n"
                  "... 20 more instructions ran\n"},
        // The line is the source's own, whatever LINE labels say: a macro's
        // expansion is traced as it runs, on the line that called it.
        TracedRun{"MacroOnItsLine",
                  "2024-02-22",
                  {"--trace"},
                  "##:TWICE ADD #0 TO CELL 2\n"
                  "LINE 90: TWICE(3)\n",
                  "prog.glx:2: LINE 90: ADD 3 TO CELL 2\n"
                  "    cell 2 = 3\n"},
        // As JSON, an object a line: each entry's place once, before the
        // first step or jump that names it; then each step by its entry.
        TracedRun{
            "GotoLoopAsJson",
            "2024-02-22",
            {"--trace", "--trace-format=json"},
            "COPY 0 TO CELL 1\n"
            "ADD 1 TO CELL 1\n"
            "IF CELL 1 < 2 THEN GOTO 1\n"
            "GOTO 5\n"
            "WRITE INTEGER 9\n"
            "WRITE INTEGER CELL 1\n",
            "{\"place\": 0, \"file\": \"prog.glx\", \"line\": 1, \"text\": \"COPY 0 TO CELL 1\"}\n"
            "{\"at\": 0, \"cells\": [[1, 0]]}\n"
            "{\"place\": 1, \"file\": \"prog.glx\", \"line\": 2, \"text\": \"ADD 1 TO CELL 1\"}\n"
            "{\"at\": 1, \"cells\": [[1, 1]]}\n"
            "{\"place\": 2, \"file\": \"prog.glx\", \"line\": 3, \"text\": "
            "\"IF CELL 1 < 2 THEN GOTO 1\"}\n"
            "{\"at\": 2, \"goesOn\": 1}\n"
            "{\"at\": 1, \"cells\": [[1, 2]]}\n"
            "{\"at\": 2}\n"
            "{\"place\": 3, \"file\": \"prog.glx\", \"line\": 4, \"text\": \"GOTO 5\"}\n"
            "{\"place\": 5, \"file\": \"prog.glx\", \"line\": 6, \"text\": "
            "\"WRITE INTEGER CELL 1\"}\n"
            "{\"at\": 3, \"goesOn\": 5}\n"
            "{\"at\": 5}\n"},
        TracedRun{"SubroutineAsJson",
                  "2024-07-08",
                  {"--trace", "--trace-format=json"},
                  "DECLARE CELL 5 AS total\n"
                  "GOSUB 50\n"
                  "STOP\n"
                  "##<lib.\n",
                  "{\"place\": 0, \"file\": \"prog.glx\", \"line\": 1, \"text\": "
                  "\"DECLARE CELL 5 AS total\"}\n"
                  "{\"at\": 0, \"names\": [[\"total\", \"cell 5\"]]}\n"
                  "{\"place\": 1, \"file\": \"prog.glx\", \"line\": 2, \"text\": \"GOSUB 50\"}\n"
                  "{\"place\": 3, \"file\": \"lib\", \"line\": 1, \"text\": "
                  "\"LINE 50: ADD 7 TO CELL 5\"}\n"
                  "{\"at\": 1, \"goesOn\": 3}\n"
                  "{\"at\": 3, \"cells\": [[5, 7]]}\n"
                  "{\"place\": 4, \"file\": \"lib\", \"line\": 2, \"text\": \"RETURN\"}\n"
                  "{\"place\": 2, \"file\": \"prog.glx\", \"line\": 3, \"text\": \"STOP\"}\n"
                  "{\"at\": 4, \"goesOn\": 2}\n"
                  "{\"at\": 2}\n"},
        // Messages stand with their steps; a text keeps its quotes escaped
        // and a byte that is no UTF-8 stands as U+FFFD.
        TracedRun{"FailingInstructionsAsJson",
                  "2024-02-22",
                  {"--trace", "--trace-format=json"},
                  "IF 1 THEN DIV 0 BY CELL 1\n"
                  "COPY \"\\\"\xE9\" TO CELL 8\n"
                  "ADD 1 TO 5\n",
                  "{\"place\": 0, \"file\": \"prog.glx\", \"line\": 1, \"text\": "
                  "\"IF 1 THEN DIV 0 BY CELL 1\"}\n"
                  "{\"at\": 0}\n"
                  "{\"place\": 1, \"file\": \"prog.glx\", \"line\": 1, \"text\": "
                  "\"DIV 0 BY CELL 1\"}\n"
                  "{\"at\": 1, \"fails\": [\"HEY, DIVISION BY ZERO IS A VERY BAD IDEA\"]}\n"
                  "{\"place\": 2, \"file\": \"prog.glx\", \"line\": 2, \"text\": "
                  "\"COPY \\\"\\\\\\\"\xEF\xBF\xBD\\\" TO CELL 8\"}\n"
                  "{\"at\": 2, \"cells\": [[8, 92], [9, 34], [10, -23]]}\n"
                  "{\"place\": 3, \"file\": \"prog.glx\", \"line\": 3, \"text\": "
                  "\"ADD 1 TO 5\"}\n"
                  "{\"at\": 3, \"fails\": [\"ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY "
                  "TARGET, STUPID!\"]}\n"},
        // The cut is told as it happens, the count once the run is over.
        TracedRun{"AtMostNAsJson",
                  "2024-02-22",
                  {"--trace=2", "--trace-format=json"},
                  "WHILE CELL 1 < 10 DO ADD 1 TO CELL 1\nWRITE INTEGER CELL 1\n",
                  "{\"place\": 0, \"file\": \"prog.glx\", \"line\": 1, \"text\": "
                  "\"WHILE CELL 1 < 10 DO ADD 1 TO CELL 1\"}\n"
                  "{\"at\": 0}\n"
                  "{\"place\": 1, \"file\": \"prog.glx\", \"line\": 1, \"text\": "
                  "\"ADD 1 TO CELL 1\"}\n"
                  "{\"at\": 1, \"cells\": [[1, 1]]}\n"
                  "{\"cut\": true}\n"
                  "{\"more\": 20}\n"}),
    [](const ::testing::TestParamInfo<TracedRun>& info) { return info.param.name; });

}  // namespace

namespace {

// --run prints exactly what glommerax prints, and its status says whether
// the program was rejected at load.
// A program rejected on the day of --run is told the nearest days it loads
// on, as written and once fitted, with the commands that run it there; the
// days are looked for from the day of the run on.
TEST(DaysRunStatus, ARejectedProgramIsToldTheNearestDaysItLoadsOn) {
    TemporaryFolder work;
    // Rejected on 2024-08-02, loading once fitted on the next day and as written on 2024-08-05, so
    // the two kinds of advice name different days.
    work.write("prog.glx", "##:ONE 1\nIF ONE() THEN DIV 0 BY CELL 2\n");
    ProcessResult run = runDays({"--run", "2024-08-02", "prog.glx"}, work.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError,
              "glommerax-days: the nearest day it loads as written is 2024-08-05: glommerax-days "
              "--run 2024-08-05 prog.glx\n"
              "glommerax-days: the nearest day it loads once fitted is 2024-08-03: glommerax-fit "
              "prog.glx --for 2024-08-03 > prog-2024-08-03.glx\n");
    // The advice is tried out: the command it gave must load the program, and leave nothing to say
    // on standard error.
    ProcessResult there = runDays({"--run", "2024-08-05", "prog.glx"}, work.path());
    EXPECT_EQ(there.exitStatus, 0);
    EXPECT_EQ(there.standardError, "");
    // Built by hand, since runDays starts only glommerax-days. The arguments are those of the
    // advice without the redirection, because the output comes back in the result; only the status
    // is checked.
    ProcessRun fit;
    fit.executable = GLOMMERAX_FIT_BINARY;
    fit.arguments = {"prog.glx", "--for", "2024-08-03"};
    fit.workingDirectory = work.path();
    fit.environment = {{"TMPDIR", work.path()}};
    ProcessResult fitted = runProcessAndWait(fit);
    EXPECT_EQ(fitted.exitStatus, 0) << fitted.standardError;
}

TEST(DaysRunStatus, IsOneWhenTheProgramIsRejectedAtLoad) {
    TemporaryFolder work;
    work.write("fine.glx", "WRITE CHAR 65\n");
    // The second line is in lower case, which is no instruction on any day. So no nearest day can
    // be offered, and the advice is the check instead.
    work.write("wrong.glx", "WRITE CHAR 65\nwrite char 66\n");
    ProcessResult fine = runDays({"--run", "2020-04-05", "fine.glx"}, work.path());
    EXPECT_EQ(fine.exitStatus, 0);
    EXPECT_EQ(fine.standardOutput, "A");
    ProcessResult wrong = runDays({"--run", "2020-04-05", "wrong.glx"}, work.path());
    EXPECT_EQ(wrong.exitStatus, 1);
    // The refused load prints the message over two lines and then the words about the file
    // directly behind it, with no newline between or after. This is the ending the agreement test
    // looks for.
    EXPECT_EQ(wrong.standardOutput,
              "ERROR in line 2 : user lacks knowledge, probably\n>> \"write char 66\"UNABLE TO "
              "READ FILE wrong.glx");
    // A mistake of every day: the next step is to see them all.
    EXPECT_EQ(wrong.standardError,
              "glommerax-days: glommerax-check wrong.glx shows every problem of it\n");
}

// HELP is no program to reject: its report is what glommerax does with it.
TEST(DaysRunStatus, IsZeroForTheReportOfHelp) {
    TemporaryFolder work;
    // No file of either name is made, so a status of 0 shows that the word itself was taken, in
    // both spellings.
    for (const char* help : {"HELP", "help"}) {
        ProcessResult run = runDays({"--run", "2020-04-05", help}, work.path());
        EXPECT_EQ(run.exitStatus, 0) << help;
        EXPECT_EQ(run.standardOutput,
                  runInterpreter({help}, "2020-04-05", work.path()).standardOutput);
        EXPECT_EQ(run.standardError, "");
    }
}

}  // namespace
