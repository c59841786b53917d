// glommerax-fit as a user runs it: the shipped examples fitted to many days
// and run there, printing what they print on a day that takes them as
// written; its exit statuses and usage; and glommerax-days' verdicts, which
// must agree with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "day/calendar_date.h"
#include "support/blackbox.h"

namespace fs = std::filesystem;

namespace {

// Runs the fitter, the interpreter and the day tool as child processes and judges them by exit
// status and by what they write to their two output streams. Each test fills a TemporaryFolder of
// its own with a shipped example or a tiny program and makes it the working directory, so bare
// file names work as arguments and appear in messages. The example suite takes its reference
// output from the unfitted program, while the day-by-day test reads one verdict per line and holds
// it against a separate run of the fitter.
const char kUsage[] = "usage: glommerax-fit SOURCE [--for YYYY-MM-DD]\n";

// Checks nothing itself: a non-zero exit is an ordinary result here, since several tests ask for
// status 1 or 2.
ProcessResult runTool(const char* binary, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory) {
    ProcessRun run;
    run.executable = binary;
    run.arguments = arguments;
    run.workingDirectory = workingDirectory;
    return runProcessAndWait(run);
}

ProcessResult runFit(const std::vector<std::string>& arguments, const std::string& folder) {
    return runTool(GLOMMERAX_FIT_BINARY, arguments, folder);
}

// A final line feed adds no empty line: "a\nb\n" and "a\nb" both give two lines, so line counts do
// not depend on how the text ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Takes the names of the top level only. Directory iteration has no fixed order, so a set makes
// two listings comparable.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct ExampleCase {
    const char* example;
    // A day on which the example loads as written.
    const char* ownDay;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExampleCase; failures then name the example instead of dumping its bytes.
void PrintTo(const ExampleCase& c, std::ostream* out) { *out << c.example; }

class FittedExamples : public ::testing::TestWithParam<ExampleCase> {};

// Every fourth day of 2027, and 27 January 2001 with its tight names.
TEST_P(FittedExamples, PrintWhatTheOriginalPrintsOnEveryDayTheyAreFittedTo) {
    const ExampleCase& c = GetParam();
    TemporaryFolder work;
    for (const char* name : {c.example, "lib.glx"}) {
        fs::copy_file(fs::path(sourceDirectory()) / "examples" / name, fs::path(work.file(name)));
    }
    const std::string input = "stressed\n";
    // The unfitted example on its own day sets the standard, so no expected text is stored. The
    // fitted runs below must get the same input, or the outputs could not be compared.
    std::string expected = runInterpreter({c.example}, c.ownDay, work.path(), input).standardOutput;
    // A source that cannot be loaded is reported on standard output. Without this check, such a
    // message could become the expected output and match the same failure later.
    ASSERT_EQ(expected.find("UNABLE TO READ FILE"), std::string::npos) << expected;
    std::string source = work.read(c.example);
    // Taken after the reference run because a run leaves a preprocessed ",opp" file beside its
    // source, and that file has to count as already there.
    std::set<std::string> before = filesIn(work.path());
    std::vector<CalendarDate> days;
    CalendarDate first;
    ASSERT_TRUE(dateFromYmd(2027, 1, 1, first));
    // Days 0, 4, ... 364 give 92 dates, from 1 January to 31 December. As 4 and 7 share no factor,
    // the steps pass through every weekday.
    for (int day = 0; day < 365; day += 4) days.push_back(addDays(first, day));
    CalendarDate tight;
    ASSERT_TRUE(dateFromYmd(2001, 1, 27, tight));
    days.push_back(tight);
    int fitted = 0;
    for (const CalendarDate& day : days) {
        std::string date = isoDate(day);
        ProcessResult fit = runFit({c.example, "--for", date}, work.path());
        ASSERT_FALSE(fit.timedOut);
        // A refusal is allowed on any single day, but it must leave standard output empty and name
        // the example. The count after the loop keeps refusals from making up the whole result.
        if (fit.exitStatus == 1) {
            EXPECT_EQ(fit.standardOutput, "") << date;
            // rfind with position 0 can match only at the very start, so comparing its result with
            // 0 means "begins with". The same idiom is used throughout.
            EXPECT_EQ(fit.standardError.rfind(std::string("glommerax-fit: ") + c.example + ":", 0),
                      0u)
                << fit.standardError;
            continue;
        }
        ASSERT_EQ(fit.exitStatus, 0) << date << fit.standardError;
        // Status 0 covers two outcomes, and only the message tells them apart. An unchanged
        // program has to equal the source byte for byte and does not count as fitted.
        if (fit.standardError.find("loads as written") != std::string::npos) {
            EXPECT_EQ(fit.standardOutput, source) << date;
            continue;
        }
        ++fitted;
        // Line N stays line N; comment lines come through untouched, and one
        // comment line is added at the end.
        std::vector<std::string> in = linesOf(source);
        std::vector<std::string> out = linesOf(fit.standardOutput);
        // This has to be an ASSERT: the loop below indexes out by the size of in, and would read
        // past the end of a shorter output.
        ASSERT_EQ(out.size(), in.size() + 1) << date;
        for (size_t i = 0; i < in.size(); ++i) {
            // Only comments that start at the first byte of a line are compared; an indented one
            // is not looked at.
            if (in[i].rfind("//", 0) == 0) {
                EXPECT_EQ(out[i], in[i]) << date;
            }
        }
        EXPECT_EQ(out.back().rfind(std::string("// fitted from ") + c.example + " for " + date +
                                       "; macros, includes and conditions were expanded",
                                   0),
                  0u)
            << out.back();
        // The fitted text is run on the very day it was fitted for, under a name of its own, so
        // the source stays as it was for the next day.
        work.write("fitted.glx", fit.standardOutput);
        std::string got = runInterpreter({"fitted.glx"}, date, work.path(), input).standardOutput;
        ASSERT_EQ(got, expected) << date << "\n" << fit.standardOutput;
        // Both the fitted program and the ",opp" file its run left must go, or the final
        // comparison of folder listings would fail.
        fs::remove(work.file("fitted.glx"));
        fs::remove(work.file("fitted.glx,opp"));
    }
    // Demands at least six fitted days. If each day were refused or took the source as written,
    // the loop would pass without ever running a fitted program.
    EXPECT_GT(fitted, 5) << c.example;
    // Fitting wrote nothing beside the source.
    EXPECT_EQ(filesIn(work.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Examples, FittedExamples,
                         ::testing::Values(ExampleCase{"loops.glx", "2020-04-05"},
                                           ExampleCase{"recursion.glx", "2024-08-02"}),
                         [](const ::testing::TestParamInfo<ExampleCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so "loops.glx" is cut at the dot to "loops".
                             std::string name = info.param.example;
                             return name.substr(0, name.find('.'));
                         });

// The examples without names and with the types every day allows load as
// written every day, and the fit prints them unchanged.
TEST(FitAlreadyFine, PrintsTheSourceUnchangedAndSaysSo) {
    TemporaryFolder work;
    for (const char* name : {"include.glx", "lib.glx", "macros.glx"}) {
        fs::copy_file(fs::path(sourceDirectory()) / "examples" / name, fs::path(work.file(name)));
    }
    for (const char* example : {"include.glx", "macros.glx"}) {
        ProcessResult fit = runFit({example, "--for", "2027-01-01"}, work.path());
        EXPECT_EQ(fit.exitStatus, 0);
        EXPECT_EQ(fit.standardOutput, work.read(example));
        // The program goes to standard output and the remark to standard error, so redirected
        // output holds nothing but the program.
        EXPECT_EQ(fit.standardError,
                  std::string("glommerax-fit: ") + example + " loads as written on that day\n");
    }
}

struct FitUsage {
    std::vector<std::string> arguments;
    // The text between "glommerax-fit: " and the line feed before the usage; the test adds the
    // rest.
    const char* mistake;
};

void PrintTo(const FitUsage& row, std::ostream* out) { *out << row.mistake; }

class FitCommandLine : public ::testing::TestWithParam<FitUsage> {};

TEST_P(FitCommandLine, SaysWhatIsWrongWithTheUsageAndStatusTwo) {
    TemporaryFolder work;
    // A real program is there, so the complaint has to come from the arguments and not from a
    // missing prog.glx.
    work.write("prog.glx", "STOP\n");
    ProcessResult fit = runFit(GetParam().arguments, work.path());
    EXPECT_EQ(fit.exitStatus, 2);
    EXPECT_EQ(fit.standardOutput, "");
    EXPECT_EQ(fit.standardError,
              std::string("glommerax-fit: ") + GetParam().mistake + "\n" + kUsage);
}

// The rows expect exact messages. A date without a file still counts as no SOURCE, and 2027-02-30
// has the right shape but fails on the calendar, as 2027 is no leap year.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitCommandLine,
    ::testing::Values(FitUsage{{}, "no SOURCE given"},
                      FitUsage{{"--for", "2027-01-01"}, "no SOURCE given"},
                      FitUsage{{"prog.glx", "--for"}, "--for needs a date YYYY-MM-DD"},
                      FitUsage{{"prog.glx", "--for", "2027-02-30"},
                               "--for 2027-02-30: February has 28 days in 2027"},
                      FitUsage{{"prog.glx", "--for", "2027-01-01", "--for", "2027-01-02"},
                               "--for given twice"},
                      FitUsage{{"prog.glx", "other.glx"}, "one SOURCE at most, not also other.glx"},
                      FitUsage{{"prog.glx", "--soon"}, "unknown option --soon"}));

TEST(FitHelp, PrintsTheUsageOnStandardOutput) {
    TemporaryFolder work;
    ProcessResult fit = runFit({"--help"}, work.path());
    EXPECT_EQ(fit.exitStatus, 0);
    // kUsage ends in a line feed, so the first line must match in full, while more help may follow
    // it.
    EXPECT_EQ(fit.standardOutput.rfind(kUsage, 0), 0u);
}

TEST(FitRefusal, PrintsNothingAndEndsWithStatusOne) {
    TemporaryFolder work;
    work.write("jump.glx", "GOSUB 1\n");
    // 27 January 2001 allows GOSUB, not GOTO; the first of January, GOTO.
    ProcessResult fit = runFit({"jump.glx", "--for", "2027-01-01"}, work.path());
    // Status 1 means the program cannot be fitted, as against 2 for a mistake in the arguments. In
    // the message below, 1:1 is the place of GOSUB, and the 366 days run through 2028-01-01.
    EXPECT_EQ(fit.exitStatus, 1);
    EXPECT_EQ(fit.standardOutput, "");
    // The place, the reason, and where to go next.
    EXPECT_EQ(fit.standardError,
              "glommerax-fit: jump.glx:1:1: GOSUB is not allowed on 2027-01-01, and nothing else "
              "does what it does\n"
              "glommerax-fit: the nearest day it loads as written is 2027-01-03: glommerax-days "
              "--run 2027-01-03 jump.glx\n"
              "glommerax-fit: it loads once fitted on none of the 366 days from 2027-01-01\n");
}

// For each day glommerax-days says "loads once fitted" exactly when the fit
// prints a fitted program, with the same counts.
TEST(DaysKnowTheFitter, AndAgreeWithItDayByDay) {
    TemporaryFolder work;
    fs::copy_file(fs::path(sourceDirectory()) / "examples" / "loops.glx",
                  fs::path(work.file("loops.glx")));
    ProcessResult days = runTool(
        GLOMMERAX_DAYS_BINARY, {"loops.glx", "40", "--from", "2027-01-01", "--first"}, work.path());
    ASSERT_EQ(days.exitStatus, 0);
    std::vector<std::string> lines = linesOf(days.standardOutput);
    // One line for each of the 40 days and a closing summary. The fixed indexes below, up to
    // lines[40], rely on this count.
    ASSERT_EQ(lines.size(), 41u);
    int fittedDays = 0;
    for (int day = 0; day < 40; ++day) {
        // The date fills the first 10 characters; the next six are skipped, and the verdict starts
        // at offset 16.
        std::string date = lines[day].substr(0, 10);
        std::string verdict = lines[day].substr(16);
        ProcessResult fit = runFit({"loops.glx", "--for", date}, work.path());
        bool fitted =
            fit.exitStatus == 0 && fit.standardError.find("loads as written") == std::string::npos;
        // Comparing two truth values checks both directions: a promised fit that fails is caught,
        // and so is a fit that was not promised.
        EXPECT_EQ(verdict.rfind("loads once fitted (", 0) == 0, fitted) << lines[day];
        if (fitted) {
            ++fittedDays;
            // "glommerax-fit: loops.glx fitted: 4 names renamed, 1 form rewritten"
            const std::string kFitted = "fitted: ";
            // For the message above, this leaves "4 names renamed, 1 form rewritten" and a line
            // feed, which pop_back drops. The verdict must then begin "loads once fitted (4 names
            // renamed, 1 form rewritten), ".
            size_t counts = fit.standardError.find(kFitted) + kFitted.size();
            std::string said = fit.standardError.substr(counts);
            said.pop_back();
            EXPECT_EQ(verdict.rfind("loads once fitted (" + said + "), ", 0), 0u) << lines[day];
        }
        if (verdict.rfind("rejected: ", 0) == 0) {
            EXPECT_NE(verdict.find("; not even once fitted: loops.glx:"), std::string::npos)
                << lines[day];
        }
    }
    EXPECT_GT(fittedDays, 0);
    // Compares from the first ", " to the end of the line, so with 12 fitted days the summary must
    // end exactly in ", 12 more once fitted".
    EXPECT_EQ(lines[40].substr(lines[40].find(", ")),
              ", " + std::to_string(fittedDays) + " more once fitted");
}

TEST(DaysCalendar, ShowsMonthGridsWithALegendAndNoColourIntoAPipe) {
    TemporaryFolder work;
    fs::copy_file(fs::path(sourceDirectory()) / "examples" / "loops.glx",
                  fs::path(work.file("loops.glx")));
    // 59 days are 31 of January and 28 of February, so both months are shown whole.
    ProcessResult days =
        runTool(GLOMMERAX_DAYS_BINARY, {"loops.glx", "59", "--from", "2027-01-01", "--calendar"},
                work.path());
    ASSERT_EQ(days.exitStatus, 0);
    std::vector<std::string> lines = linesOf(days.standardOutput);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "        January 2027                 February 2027");
    // Each weekday takes four characters. Friday is the sixth column, so 20 blanks come first,
    // then the 1 right-aligned in two characters and its mark: 23 characters in all.
    EXPECT_EQ(lines[1], "Su  Mo  Tu  We  Th  Fr  Sa    Su  Mo  Tu  We  Th  Fr  Sa");
    // 1 January 2027 is a Friday, and takes no names at all.
    EXPECT_EQ(lines[2].substr(0, 23), "                     1.");
    // The escape character starts every terminal colour sequence, so its absence shows that there
    // is none.
    EXPECT_EQ(days.standardOutput.find('\033'), std::string::npos);
    EXPECT_EQ(lines[lines.size() - 2],
              "* loads as written   + loads once fitted   . does not load");
    EXPECT_EQ(lines.back().rfind("0 of 59 days load loops.glx, ", 0), 0u) << lines.back();
}

}  // namespace

namespace {

// A program that loads on no day is refused, and the refusal points to the
// tool that shows its problems.
TEST(FitOfAProgramThatLoadsOnNoDay, PointsToTheCheck) {
    TemporaryFolder work;
    // The second line is at fault on any day, because keywords must be upper case.
    work.write("wrong.glx", "WRITE CHAR 65\nwrite char 66\n");
    ProcessResult fit = runFit({"wrong.glx", "--for", "2027-01-01"}, work.path());
    EXPECT_EQ(fit.exitStatus, 1);
    EXPECT_EQ(fit.standardOutput, "");
    EXPECT_EQ(fit.standardError.rfind("glommerax-fit: wrong.glx: it does not load on any day: ", 0),
              0u)
        << fit.standardError;
    std::string pointer = "glommerax-fit: glommerax-check wrong.glx shows every problem of it\n";
    // Must come before the subtraction below: the sizes are unsigned, so a shorter message would
    // wrap round to a huge offset and make substr throw.
    ASSERT_GE(fit.standardError.size(), pointer.size());
    EXPECT_EQ(fit.standardError.substr(fit.standardError.size() - pointer.size()), pointer);
}

}  // namespace
