/*
 * Checks how a program is judged for a given date without being run: whether it loads, which
 * message rejected it, and what the help report says for that day. firstMessageOf is tested on
 * hand-made message texts, checkProgramOn on small programs written to a temporary folder. The
 * checks go through one global interpreter, so the tests of checkProgramOn reset it before and
 * after, and a verdict must not depend on the day checked before.
 */
#include "days/reference_days.h"

#include <gtest/gtest.h>

#include <string>

#include "state/interpreter.h"
#include "support/interpreter_state.h"
#include "support/process_runner.h"

namespace {

// An impossible date is not reported here, so pass real ones; some calls come from the parameter
// list below, outside a running test.
CalendarDate dateOf(int year, int month, int day) {
    CalendarDate date;
    dateFromYmd(year, month, day, date);
    return date;
}

struct FirstMessageCase {
    const char* name;
    std::string messages;
    std::string first;
};

// googletest finds this overload by the argument's type and then prints the case's name instead of
// the struct's contents.
void PrintTo(const FirstMessageCase& c, std::ostream* out) { *out << c.name; }

class FirstMessage : public ::testing::TestWithParam<FirstMessageCase> {};

TEST_P(FirstMessage, IsWhatRejectedTheLoad) {
    const FirstMessageCase& c = GetParam();
    // The entry message is appended straight after the case's text, with no line break between, so
    // firstMessageOf has to find the border itself and leave this tail out of its answer.
    EXPECT_EQ(firstMessageOf(c.messages + "UNABLE TO READ FILE p.glx", "p.glx"), c.first);
}

// Ends inside an open quote: a case appends the quoted program line and the closing quote.
const char kLineMessage[] = "ERROR in line 2 : user lacks knowledge, probably\n>> \"";

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstMessage,
    ::testing::Values(
        FirstMessageCase{"RuleBeforeTheLineMessage",
                         "ERROR, \"x\" is not a valid name; identifiers must be at least 3 "
                         "characters long." +
                             std::string(kLineMessage) + "DECLARE 1 AS x\"",
                         "ERROR, \"x\" is not a valid name; identifiers must be at least 3 "
                         "characters long."},
        FirstMessageCase{"TheLineItself", kLineMessage + std::string("bad\""),
                         kLineMessage + std::string("bad\"")},
        FirstMessageCase{"LineQuotingTheEntryMessage",
                         kLineMessage + std::string("COPY \"UNABLE TO READ FILE p.glx\" TO\""),
                         kLineMessage + std::string("COPY \"UNABLE TO READ FILE p.glx\" TO\"")},
        FirstMessageCase{"LineQuotingTheLineMessage",
                         kLineMessage + std::string("x ERROR in line 9 : y\""),
                         kLineMessage + std::string("x ERROR in line 9 : y\"")},
        FirstMessageCase{"PreprocessorQuotingTheLineMessage",
                         "*** ERROR, unknown preprocessor directive \"##x ERROR in line 9\" in "
                         "line 1.",
                         "*** ERROR, unknown preprocessor directive \"##x ERROR in line 9\" in "
                         "line 1."},
        FirstMessageCase{
            "MacroWarningBeforeAnUnparsableLine",
            "*** ERROR, not enough arguments for macro #1" + std::string(kLineMessage) + "5\"",
            "*** ERROR, not enough arguments for macro #1"},
        FirstMessageCase{"ProgramTooLarge",
                         "ERROR, the preprocessed program is larger than 67108863 bytes",
                         "ERROR, the preprocessed program is larger than 67108863 bytes"}),
    [](const ::testing::TestParamInfo<FirstMessageCase>& info) { return info.param.name; });

struct DayCase {
    const char* name;
    const char* program;
    CalendarDate date;
    bool loads;
    // Empty for a program that loads, otherwise the exact text of the first message.
    const char* first;
};

void PrintTo(const DayCase& c, std::ostream* out) { *out << c.name; }

// The interpreter is a global shared by the tests of this process, so it is cleared on both sides
// of a case: before, against what earlier tests left, and after, for those that follow.
class CheckProgramOn : public ::testing::TestWithParam<DayCase> {
protected:
    void SetUp() override { resetInterpreterState(); }
    void TearDown() override { resetInterpreterState(); }
};

TEST_P(CheckProgramOn, LoadsAsTheInterpreterDoesAndRunsNothing) {
    const DayCase& c = GetParam();
    TemporaryFolder work;
    work.write("prog.glx", c.program);
    DayVerdict verdict = checkProgramOn(work.file("prog.glx").c_str(), c.date);
    EXPECT_EQ(verdict.loads, c.loads);
    EXPECT_EQ(verdict.firstMessage, c.first);
    if (c.loads) {
        // The loading case would write a 1 and a line break if it ran, so empty messages also
        // speak for nothing having been executed.
        EXPECT_EQ(verdict.messages, "");
    }
    // Holds for loaded and rejected programs alike: the check must leave no instructions behind in
    // the shared interpreter.
    EXPECT_EQ(interpreter.program.count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckProgramOn,
    ::testing::Values(DayCase{"LoadsWithoutWriting", "WRITE INTEGER 1\nWRITE CHAR 10\n",
                              dateOf(2020, 4, 5), true, ""},
                      DayCase{
                          "NameTooShort", "DECLARE 1 AS short\n", dateOf(2019, 1, 24), false,
                          "ERROR, \"short\" is not a valid name; identifiers must be at least 14 "
                          "characters long."},
                      DayCase{"TypeNotAllowed", "WRITE INTEGER 1\nGOSUB 1\n", dateOf(2020, 4, 5),
                              false, "ERROR, instructions of type GOSUB are not allowed today."},
                      DayCase{"UnparsableLine", "// note\nADD 1\n", dateOf(2020, 4, 5), false,
                              "ERROR in line 2 : user lacks knowledge, probably\n>> \"ADD 1\""},
                      DayCase{"BadDirective", "##x\n", dateOf(2020, 4, 5), false,
                              "*** ERROR, unknown preprocessor directive \"##x\" in line 1."}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return info.param.name; });

// One process checks day after day: every day starts from that day's rules.
TEST(CheckProgramOnDays, EachDayHasItsOwnRules) {
    // A plain TEST has no fixture to do this, so it clears the interpreter itself here and at its
    // end.
    resetInterpreterState();
    TemporaryFolder work;
    work.write("prog.glx", "GOTO 1\n");
    std::string path = work.file("prog.glx");
    EXPECT_TRUE(checkProgramOn(path.c_str(), dateOf(2020, 4, 5)).loads);
    EXPECT_FALSE(checkProgramOn(path.c_str(), dateOf(2024, 8, 2)).loads);
    // The first day is asked again after a day that refuses GOTO; this fails if the refusing day's
    // rules linger.
    EXPECT_TRUE(checkProgramOn(path.c_str(), dateOf(2020, 4, 5)).loads);
    resetInterpreterState();
}

TEST(DailyReportOf, IsTheHelpReportOfThatDay) {
    // The upper length is exclusive, so names have 14 to 62 characters. Character 73 lies inside
    // 55 .. 98, and 12 times modulo 17 allows 12, 29 or 46 uses, since the next count, 63, no
    // longer fits the length.
    EXPECT_EQ(dailyReportOf(dateOf(2001, 1, 27)),
              "VALID GLOMMERAX INSTRUCTIONS FOR TODAY:\n"
              "- GOSUB\n- STOP\n- RETURN\n- ADD\n- SUB\n- MUL\n- DIV\n- IF-THEN-PROVIDED\n"
              "- COPY\n- WRITE\n- READ\n- DECLARATION\n- WHILE-DO-UNLESS\n- WHILE-DO-PROVIDED\n"
              "- UNLESS-DO\n- DO-WHILE\n- DO-UNLESS\n- NAND\n"
              "RESTRICTIONS ON IDENTIFIERS FOR TODAY:\n"
              "NAMES MUST BE AT LEAST 14 CHARS LONG\n"
              "NAMES MUST BE LESS THAN 63 CHARS LONG\n"
              "IDENTIFIER CHARACTERS MUST BE IN ASCII RANGE 55 .. 98 ('7' .. 'b')\n"
              "CHARACTER 73 ('I') MUST BE USED 12 TIMES MODULO 17 PER IDENTIFIER\n");
    resetInterpreterState();
}

}  // namespace
