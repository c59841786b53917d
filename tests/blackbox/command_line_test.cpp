/*
 * Runs the interpreter on a given command line and date, and compares all of its standard output
 * with a literal text. The table test passes each row to runInterpreter with a fresh
 * TemporaryFolder as working directory, then checks the text, the exit status and the signal. The
 * separate date test holds no expected text and only compares reports with one another.
 */
#include <gtest/gtest.h>

#include "support/blackbox.h"

namespace {

const char kUsage[] = "USAGE: GLOMMERAX <Sourcecode>|HELP";

// Compared in full, so the newline after the last sentence is part of the expectation, while
// kUsage must come without one.
const char kReport20010127[] =
    "VALID GLOMMERAX INSTRUCTIONS FOR TODAY:\n"
    "- GOSUB\n- STOP\n- RETURN\n- ADD\n- SUB\n- MUL\n- DIV\n- IF-THEN-PROVIDED\n- COPY\n"
    "- WRITE\n- READ\n- DECLARATION\n- WHILE-DO-UNLESS\n- WHILE-DO-PROVIDED\n- UNLESS-DO\n"
    "- DO-WHILE\n- DO-UNLESS\n- NAND\n"
    "RESTRICTIONS ON IDENTIFIERS FOR TODAY:\n"
    "NAMES MUST BE AT LEAST 14 CHARS LONG\n"
    "NAMES MUST BE LESS THAN 63 CHARS LONG\n"
    "IDENTIFIER CHARACTERS MUST BE IN ASCII RANGE 55 .. 98 ('7' .. 'b')\n"
    "CHARACTER 73 ('I') MUST BE USED 12 TIMES MODULO 17 PER IDENTIFIER\n";

const char kReportNewYear[] =
    "VALID GLOMMERAX INSTRUCTIONS FOR TODAY:\n"
    "- GOTO\n- STOP\n- RETURN\n- ADD\n- SUB\n- MUL\n- DIV\n- IF-THEN\n- COPY\n"
    "- WRITE\n- READ\n- DECLARATION\n- NAND\n"
    "RESTRICTIONS ON IDENTIFIERS FOR TODAY:\n"
    "NAMES MUST BE AT LEAST 0 CHARS LONG\n"
    "NAMES MUST BE LESS THAN 0 CHARS LONG\n"
    "IDENTIFIER CHARACTERS MUST BE IN ASCII RANGE 32 .. 64 (' ' .. '@')\n"
    "CHARACTER 32 (' ') MUST BE USED 0 TIMES MODULO 1 PER IDENTIFIER\n";

struct CommandLineCase {
    const char* name;
    // What follows the program name, so an empty list is a run with no argument at all.
    std::vector<std::string> arguments;
    const char* date;
    const char* expected;
};

// Lets a failing case be reported by its name rather than by the bytes of the struct.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, PrintsExactlyAndExitsWithZero) {
    const CommandLineCase& c = GetParam();
    TemporaryFolder work;
    ProcessResult result = runInterpreter(c.arguments, c.date, work.path());
    EXPECT_EQ(result.standardOutput, c.expected);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.signal, 0);
}

// The name field becomes the last part of the test's name, so it must be unique here and hold only
// letters, digits and underscores. The HELPX row expects two messages with no break between them,
// and still exit status 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandLineCase{"NoArgument", {}, "2001-01-27", kUsage},
        CommandLineCase{"TwoArguments", {"HELP", "HELP"}, "2001-01-27", kUsage},
        CommandLineCase{"ThreeArguments", {"a", "b", "c"}, "2001-01-27", kUsage},
        CommandLineCase{"HelpUpperCase", {"HELP"}, "2001-01-27", kReport20010127},
        CommandLineCase{"HelpLowerCase", {"help"}, "2001-01-27", kReport20010127},
        CommandLineCase{"HelpMixedCase", {"HeLp"}, "2001-01-27", kReport20010127},
        CommandLineCase{"HelpOnNewYear", {"HELP"}, "2024-01-01", kReportNewYear},
        CommandLineCase{
            "HelpWithMoreLettersIsAPath",
            {"HELPX"},
            "2001-01-27",
            "*** ERROR, unable to open file HELPX for readingUNABLE TO READ FILE HELPX"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

// Three runs that print nothing would pass the equality but fail the inequality, so empty output
// cannot slip through.
TEST(CommandLineDate, TheSameDatePrintsTheSameReportAndAnotherDayAnother) {
    TemporaryFolder work;
    std::string first = runInterpreter({"HELP"}, "2026-12-22", work.path()).standardOutput;
    std::string second = runInterpreter({"HELP"}, "2026-12-22", work.path()).standardOutput;
    std::string nextDay = runInterpreter({"HELP"}, "2026-12-23", work.path()).standardOutput;
    EXPECT_EQ(first, second);
    EXPECT_NE(first, nextDay);
}

}  // namespace
