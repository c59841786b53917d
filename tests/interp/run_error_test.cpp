/*
 * Checks that errors met during a run reach an observer with the right line as well as the
 * console. The programs are parsed from source text and not built by hand, so their line numbers
 * are the parser's own. A Recorder is set as interpreter.runErrorObserver before the run and
 * gathers the reports in order; joining their messages gives the expected output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interp/run_error.h"
#include "interp_fixture.h"
#include "parser/parse_support.h"
#include "state/interpreter.h"

namespace {

// These texts are compared to the last character, and no line break follows a message on the
// console.
constexpr char kArithmetic[] = "ERROR, ARITHMETIC INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kNand[] = "ERROR, NAND INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kRead[] = "ERROR, READ INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!";
constexpr char kDivision[] = "HEY, DIVISION BY ZERO IS A VERY BAD IDEA";
constexpr char kModulo[] = "HEY, MODULO ZERO IS A VERY BAD IDEA";
constexpr char kNested[] = "ERROR, SUBROUTINES NESTED TOO DEEPLY";

struct Report {
    std::string message;
    int32_t line;
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a report when a
// comparison fails.
void PrintTo(const Report& report, std::ostream* out) {
    *out << "line " << report.line << ": " << report.message;
}

class Recorder : public RunErrorObserver {
public:
    void runError(const char* message, int32_t line) override {
        // The report keeps the message as a std::string, so the pointer need not outlive the call.
        reports.push_back({message, line});
    }
    std::vector<Report> reports;
};

struct RunErrorCase {
    const char* name;
    const char* program;
    std::vector<Report> reports;
};

class RunErrors : public InterpreterTestWithParam<RunErrorCase> {
protected:
    // The Recorder lives in the test body, so the pointer to it is taken back after each row, also
    // when an assertion ended the row early.
    void TearDown() override {
        interpreter.runErrorObserver = nullptr;
        InterpreterTestWithParam<RunErrorCase>::TearDown();
    }
};

// Every message reaches the observer with the line of the instruction that
// printed it, and the console shows exactly the messages, in their order.
TEST_P(RunErrors, NameTheLineOfTheInstructionThatPrinted) {
    Recorder recorder;
    interpreter.runErrorObserver = &recorder;
    std::string text = GetParam().program;
    CapturedOutput output;
    parse_support::onLargeStack([&] {
        // A failed ASSERT_TRUE leaves only the lambda: the run is skipped, but the comparisons
        // below still take place.
        ASSERT_TRUE(interpreter.parseProgramText(text.data()));
        interpreter.runProgram();
    });
    std::string printed;
    for (const Report& report : GetParam().reports) printed += report.message;
    EXPECT_EQ(output.take(), printed);
    EXPECT_EQ(recorder.reports, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RunErrors,
    ::testing::Values(
        RunErrorCase{"TopLevel", "COPY 1 TO CELL 1\n// a comment\nADD 1 TO 5", {{kArithmetic, 3}}},
        RunErrorCase{"EveryMessageOfAnInstruction",
                     "IF 1 THEN NAND 1 WITH 2\nIF 1 THEN READ CHAR 7\n"
                     "IF 1 THEN DIV 0 BY CELL 1\nIF 1 THEN MOD 0 BY CELL 1\n"
                     "IF 1 THEN COPY \"AB\" TO 3",
                     {{kNand, 1}, {kRead, 2}, {kDivision, 3}, {kModulo, 4}, {kArithmetic, 5}}},
        RunErrorCase{"NestedBodies",
                     "\nIF 1 THEN LINE 40: IF 1 THEN LINE 50: SUB 1 FROM 9\nMUL 2 WITH 3",
                     {{kArithmetic, 50}, {kArithmetic, 51}}},
        RunErrorCase{"LoopBodyAtEveryPass",
                     "WHILE CELL 1 < 2 DO LINE 7: GOSUB 20\nSTOP\n"
                     "LINE 20: ADD 1 TO CELL 1\nMOD 0 BY CELL 1\nRETURN",
                     {{kModulo, 21}, {kModulo, 21}}},
        RunErrorCase{"SubroutineOfASubroutine",
                     "GOSUB 10\nSTOP\nLINE 10: GOSUB 20\nDIV 0 BY CELL 1\nRETURN\n"
                     "LINE 20: ADD 1 TO \"x\"\nRETURN",
                     {{kArithmetic, 20}, {kDivision, 11}}},
        RunErrorCase{"SubroutineFromABody",
                     "IF 1 THEN GOSUB 10\nSTOP\nLINE 10: NAND 1 WITH 1",
                     {{kNand, 10}}},
        RunErrorCase{
            "RecursionRefusedAtTheGosub", "LINE 5: ADD 1 TO CELL 1\nGOSUB 5", {{kNested, 6}}}),
    parse_support::rowName<RunErrorCase>);

// A caller that knows no instruction gets the line the run loop stands on.
TEST(RunErrorReport, WithoutAnInstructionNamesTheCurrentLine) {
    // This is a plain TEST without the fixture, so it resets the state itself; the line expected
    // below is 0 because nothing has run since.
    resetInterpreterState();
    Recorder recorder;
    interpreter.runErrorObserver = &recorder;
    CapturedOutput output;
    reportRunError(kDivision);
    interpreter.runErrorObserver = nullptr;
    EXPECT_EQ(output.take(), kDivision);
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{kDivision, 0}}));
}

}  // namespace
