// Lines the fit must write so that they still do exactly what they did: a
// STOP or RETURN body left out with its label, what the preprocessing
// prints, bodies that must each leave the word after them to the form
// around them, and rewrites that nest bodies deeper.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "fit/fit_support.h"
#include "fit/fitter.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"
#include "support/temporary_folder.h"

using fit_support::dateOf;
using fit_support::firstDayWhere;
using fit_support::runText;

namespace {

bool allows(int32_t type) { return interpreter.rules.allowed[type] != 0; }

bool anyGuard() { return allows(kIfThen) || allows(kIfThenUnless) || allows(kIfThenProvided); }

bool anyGuardButIfThen() {
    return allows(kIfThenUnless) || allows(kIfThenProvided) || allows(kIfThenElse);
}

bool anyLoopButWhileDo() {
    return allows(kUnlessDo) || allows(kUntilDo) || allows(kRepeatUnless) || allows(kDoUnless) ||
           allows(kWhileDoUnless) || allows(kWhileDoProvided);
}

// A program that restarts (a GOTO to a line nobody has) goes to the last
// line the second time, so that a wrong number ends the run too.
std::string restartingOnce(const std::string& lines) {
    return "ADD 1 TO CELL 9\nIF CELL 9 > 1 THEN GOTO 999\n" + lines + "LINE 999: ADD 0 TO CELL 9\n";
}

struct ExactCase {
    const char* name;
    std::string source;
    std::function<bool()> day;
    const char* printed;
    CalendarDate from = dateOf(2027, 1, 1);
};

class FitExactly : public ::testing::TestWithParam<ExactCase> {
protected:
    void TearDown() override { resetInterpreterState(); }
};

TEST_P(FitExactly, PrintsWhatTheSourcePrints) {
    const ExactCase& row = GetParam();
    TemporaryFolder work;
    work.write("exact.glx", row.source);
    std::string path = work.file("exact.glx");
    CalendarDate day = firstDayWhere(row.day, row.from);
    FitResult result = fitProgram(path.c_str(), day);
    ASSERT_TRUE(result.fitted) << isoDate(day) << ": " << result.refusal;
    EXPECT_GT(result.rewrittenForms, 0);
    EXPECT_EQ(runText(row.source, ""), row.printed);
    EXPECT_EQ(runText(result.program, "", &day), row.printed) << isoDate(day) << "\n"
                                                              << result.program;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitExactly,
    ::testing::Values(
        // The lines after a labelled body are numbered on from its label.
        ExactCase{"ALabelledStopInTheElse",
                  restartingOnce("IF CELL 1 = 0 THEN LINE 60: WRITE CHAR 66 ELSE LINE 50: STOP\n"
                                 "WRITE CHAR 65\nGOTO 53\nWRITE CHAR 88\nWRITE CHAR 67\n"
                                 "WRITE CHAR 10\n"),
                  [] { return allows(kGoto) && !allows(kIfThenElse) && anyGuard(); }, "BAC\n"},
        ExactCase{"ALabelledReturnInTheThen",
                  restartingOnce("IF CELL 1 THEN LINE 70: RETURN ELSE WRITE CHAR 66\n"
                                 "WRITE CHAR 65\nGOTO 73\nWRITE CHAR 88\nWRITE CHAR 67\n"
                                 "WRITE CHAR 10\n"),
                  [] { return allows(kGoto) && !allows(kIfThenElse) && anyGuard(); }, "BAC\n"},
        ExactCase{"ALabelledReturnInTheElse",
                  restartingOnce("IF CELL 1 = 0 THEN WRITE CHAR 66 ELSE LINE 40: RETURN\n"
                                 "WRITE CHAR 65\nGOTO 43\nWRITE CHAR 88\nWRITE CHAR 67\n"
                                 "WRITE CHAR 10\n"),
                  [] { return allows(kGoto) && !allows(kIfThenElse) && anyGuard(); }, "BAC\n"},
        // The THEN body's own label counts for nothing once the ELSE body
        // sets one.
        ExactCase{"LabelsOnBothBodies",
                  restartingOnce("IF CELL 1 THEN LINE 70: STOP ELSE LINE 20: WRITE CHAR 66\n"
                                 "WRITE CHAR 65\nGOTO 23\nWRITE CHAR 88\nWRITE CHAR 67\n"
                                 "WRITE CHAR 10\n"),
                  [] { return allows(kGoto) && !allows(kIfThenElse) && anyGuard(); }, "BAC\n"},
        ExactCase{
            "ALabelledStopInALoopsBody",
            restartingOnce("WHILE CELL 1 < 2 DO IF CELL 1 < 5 THEN ADD 1 TO CELL 1 ELSE LINE "
                           "80: STOP\nWRITE INTEGER CELL 1\nGOTO 83\nWRITE CHAR 88\n"
                           "WRITE CHAR 67\n"),
            [] { return allows(kGoto) && allows(kWhileDo) && !allows(kIfThenElse) && anyGuard(); },
            "2 C"},
        // Each REPEAT-UNLESS written as UNTIL-DO, which takes no PROVIDED.
        ExactCase{"NestedBodiesThatMustLeaveThePROVIDED",
                  "IF CELL 1 = 0 THEN REPEAT REPEAT REPEAT ADD 1 TO CELL 3 UNLESS CELL 3 >= 1 "
                  "UNLESS CELL 3 >= 1 UNLESS CELL 3 >= 1 PROVIDED 1\nWRITE INTEGER CELL 3\n",
                  [] { return true; }, "1 ", dateOf(2025, 6, 28)},
        ExactCase{"NestedBodiesThatMustLeaveThePROVIDEDOnAnotherDay",
                  "IF CELL 1 = 0 THEN REPEAT REPEAT REPEAT ADD 1 TO CELL 3 UNLESS CELL 3 >= 1 "
                  "UNLESS CELL 3 >= 1 UNLESS CELL 3 >= 1 PROVIDED 1\nWRITE INTEGER CELL 3\n",
                  [] { return true; }, "1 ", dateOf(2025, 7, 1)},
        ExactCase{"LoopsInAGuardThatMustLeaveThePROVIDED",
                  "IF CELL 1 = 0 THEN UNLESS CELL 4 >= 1 DO UNLESS CELL 4 >= 1 DO UNLESS CELL 4 >= "
                  "1 DO ADD 1 TO CELL 4 PROVIDED 1\nWRITE INTEGER CELL 4\n",
                  [] { return allows(kIfThenProvided) && allows(kWhileDo) && !allows(kUnlessDo); },
                  "1 "},
        ExactCase{"GuardsInALoopThatMustLeaveTheUNLESS",
                  "DO IF CELL 1 = 0 THEN IF CELL 2 = 0 THEN IF CELL 3 = 0 THEN ADD 1 TO CELL 5 "
                  "PROVIDED 1 PROVIDED 1 PROVIDED 1 UNLESS CELL 5 >= 3\nWRITE INTEGER CELL 5\n",
                  [] { return allows(kDoUnless) && allows(kIfThen) && !allows(kIfThenProvided); },
                  "3 "},
        // The forms the brute force found survivors in before: a forbidden
        // form in an ELSE body, a STOP body, a test of two numbers, and a
        // one-letter name.
        ExactCase{"AForbiddenFormInTheElseBody",
                  "COPY 2 TO CELL 2\nIF CELL 1 THEN WRITE CHAR 65 ELSE WHILE CELL 2 > 0 DO SUB 1 "
                  "FROM CELL 2\nWRITE INTEGER CELL 2\n",
                  [] { return allows(kIfThenElse) && !allows(kWhileDo) && anyLoopButWhileDo(); },
                  "0 "},
        ExactCase{"AGuardOfAStop", "IF CELL 1 = 0 THEN STOP\nWRITE CHAR 65\n",
                  [] { return !allows(kIfThen) && anyGuardButIfThen(); }, "A"},
        ExactCase{"TwoNumbersCompared",
                  "IF 1 < 2 THEN WRITE CHAR 65\nWHILE 2 = 3 DO WRITE CHAR 66\nWRITE CHAR 67\n",
                  [] {
                      return !allows(kIfThen) && !allows(kWhileDo) && anyGuardButIfThen() &&
                             anyLoopButWhileDo();
                  },
                  "AC"},
        ExactCase{
            "AOneLetterName",
            "DECLARE CELL 1 AS A\nCOPY 3 TO A\nWHILE A > 0 DO SUB 1 FROM A\nWRITE INTEGER A\n",
            [] {
                return !allows(kWhileDo) && anyLoopButWhileDo() &&
                       interpreter.rules.minNameLength > 1;
            },
            "0 "}),
    [](const auto& info) { return std::string(info.param.name); });

class FitDepth : public ::testing::Test {
protected:
    void TearDown() override { resetInterpreterState(); }
};

// A subroutine that calls itself from 18 nested guards, each with a second
// condition: written without PROVIDED or UNLESS, each guard becomes two, and
// the run still goes as deep as the source's, since a subroutine costs the
// same whatever the bodies around its GOSUB.
TEST_F(FitDepth, ADeeperRewriteReachesTheSameSubroutineDepth) {
    std::string call = "GOSUB 5";
    for (int level = 0; level < 18; ++level) {
        call = "IF CELL 1 < 999999 THEN " + call + " PROVIDED 1";
    }
    std::string source =
        "GOSUB 5\nWRITE INTEGER CELL 1\nSTOP\n\nLINE 5: ADD 1 TO CELL 1\n" + call + "\nRETURN\n";
    TemporaryFolder work;
    work.write("deep.glx", source);
    CalendarDate day = firstDayWhere([] {
        return allows(kGosub) && allows(kIfThen) && !allows(kIfThenProvided) &&
               !allows(kIfThenUnless);
    });
    FitResult result = fitProgram(work.file("deep.glx").c_str(), day);
    ASSERT_TRUE(result.fitted) << result.refusal;
    auto guards = [](const std::string& text) {
        size_t count = 0;
        for (size_t at = 0; (at = text.find(" THEN ", at)) != std::string::npos; ++at) ++count;
        return count;
    };
    EXPECT_EQ(guards(result.program), 2 * guards(source));
    EXPECT_EQ(runText(source, ""), "999999 ");
    EXPECT_EQ(runText(result.program, "", &day), "999999 ");
}

// The bound on nested bodies is out of reach of a line the preprocessor
// takes; a rewrite that nests deeper makes the line longer, and one that
// would outgrow the preprocessor's line is refused for that.
TEST_F(FitDepth, ADeeperRewriteThatOutgrowsTheLineIsRefused) {
    std::string loops = "SUB 1 FROM CELL 1";
    for (int level = 0; level < 300; ++level) loops = "WHILE CELL 1 > 0 DO " + loops;
    TemporaryFolder work;
    work.write("long.glx", "COPY 3 TO CELL 1\n" + loops + "\n");
    CalendarDate day = firstDayWhere([] {
        return !allows(kWhileDo) && !anyLoopButWhileDo() && anyGuard() &&
               (allows(kDoWhile) || allows(kDoUntil) || allows(kRepeatUntil));
    });
    FitResult result = fitProgram(work.file("long.glx").c_str(), day);
    EXPECT_FALSE(result.fitted);
    EXPECT_EQ(
        result.refusal.substr(0, result.refusal.find('\n')),
        work.file("long.glx") + ":2:1: the fitted line would not pass the preprocessor unchanged");
}

// Where a flat equivalent is allowed, it is taken over the nested one.
TEST_F(FitDepth, AFlatEquivalentComesFirst) {
    TemporaryFolder work;
    work.write("flat.glx", "IF CELL 1 = 0 THEN WRITE CHAR 65 PROVIDED CELL 2 > 1\n");
    CalendarDate day = firstDayWhere(
        [] { return allows(kIfThen) && allows(kIfThenUnless) && !allows(kIfThenProvided); });
    FitResult result = fitProgram(work.file("flat.glx").c_str(), day);
    ASSERT_TRUE(result.fitted) << result.refusal;
    EXPECT_EQ(result.program.substr(0, result.program.find('\n')),
              "IF CELL 1 = 0 THEN WRITE CHAR 65 UNLESS CELL 2 <= 1 ");
}

class FitPreprocessing : public ::testing::Test {
protected:
    void TearDown() override { resetInterpreterState(); }
};

// The fitted program is the preprocessed text: the message would be lost.
TEST_F(FitPreprocessing, ThatPrintsIsRefusedWhereTheProgramMustChange) {
    const char* source = "##:PAIR #1 #0\nIF CELL 1 THEN WRITE CHAR 65 ELSE STOP\nPAIR(7)\n";
    TemporaryFolder work;
    work.write("prints.glx", source);
    std::string path = work.file("prints.glx");
    CalendarDate day = firstDayWhere([] { return !allows(kIfThenElse) && anyGuard(); });
    FitResult result = fitProgram(path.c_str(), day);
    EXPECT_FALSE(result.fitted);
    std::string reason = "the preprocessing of " + path +
                         " prints \"*** ERROR, not enough arguments for macro #1 #0\" and a "
                         "fitted program cannot\n";
    EXPECT_EQ(result.refusal.substr(0, reason.size()), reason) << result.refusal;
    // A day that takes it as written is offered: the source prints it still.
    CalendarDate asWritten = firstDayWhere([] { return allows(kIfThenElse); }, day);
    FitResult unchanged = fitProgram(path.c_str(), asWritten);
    ASSERT_TRUE(unchanged.fitted) << unchanged.refusal;
    EXPECT_TRUE(unchanged.loadsAsWritten);
    EXPECT_EQ(unchanged.program, source);
}

TEST_F(FitPreprocessing, QuotesWhatItPrintsOnOneLine) {
    TemporaryFolder work;
    work.write("quotes.glx",
               "##:Q X\"Y #1\n##:R #2\nIF CELL 1 THEN WRITE CHAR 65 ELSE STOP\nQ(1)\nR(2)\n");
    std::string path = work.file("quotes.glx");
    CalendarDate day = firstDayWhere([] { return !allows(kIfThenElse) && anyGuard(); });
    FitResult result = fitProgram(path.c_str(), day);
    EXPECT_FALSE(result.fitted);
    std::string reason = "the preprocessing of " + path +
                         " prints \"*** ERROR, not enough arguments for macro X\\\"Y #1*** "
                         "ERROR, not enough arguments for macro #2\" and a fitted program cannot\n";
    EXPECT_EQ(result.refusal.substr(0, reason.size()), reason) << result.refusal;
}

}  // namespace
