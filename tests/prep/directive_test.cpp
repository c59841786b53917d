/*
 * Checks how lines are read, numbered and rewritten, what single directives write, and how a run
 * fails. The table cases compare output, console text and result exactly, while random digits are
 * matched by a pattern. When a line fails here, the lines before it stay in the output and nothing
 * of the failing one is written.
 */
#include <gtest/gtest.h>

#include <string>

#include "prep/prep_run.h"
#include "prep/preprocessor.h"
#include "support/interpreter_state.h"
#include "support/repeated_text.h"

namespace {

// A condition that is false whatever the environment holds: both of its
// terms are true. It ends at its ')', so text may follow it.
const std::string kFalse = "##~(~.~).~(~.~)";

// `quoted` starts at the "##" and takes the rest of the line: "a###b c" is quoted as "###b c".
std::string badDirective(const std::string& quoted, int line) {
    return "*** ERROR, unknown preprocessor directive \"" + quoted + "\" in line " +
           std::to_string(line) + ".";
}

class LinePass : public ::testing::TestWithParam<PrepCase> {};

TEST_P(LinePass, WritesOneOutputLinePerLineRead) { expectPreprocessed(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LinePass,
    ::testing::Values(
        PrepCase{"EmptyFile", "", ""}, PrepCase{"EmptyLine", "\n", "\n"},
        PrepCase{"LastLineWithoutLineFeed", "a b\nc", "a b\nc\n"},
        PrepCase{"CarriageReturnIsPlainText", "a\r\n", "a\r\n"},
        PrepCase{"DefinitionConditionAndSectionEndLeaveEmptyLines",
                 "##:F x\n##~.~\n##.\n" + kFalse + "\nskipped\n##.\n", "\n\n\n\n\n\n"},
        // 3413 section ends fill the first piece exactly; the rest of the
        // line is line 2.
        PrepCase{"LongLineIsReadInPieces", repeated("##.", 3413) + "abc##_\nd##_\n",
                 "\nabc-3\nd-2\n"},
        // 10238 characters and the line feed are read whole.
        PrepCase{"LineThatExactlyFits", std::string(10238, 'a') + "\n",
                 std::string(10238, 'a') + "\n"},
        // A longer line of plain text arrives in pieces of 10239 characters.
        PrepCase{"LongPlainLineIsCutIntoLines", "ok\n" + std::string(10244, 'a') + "\n##_\n",
                 "ok\n" + std::string(10239, 'a') + "\n" + "aaaaa\n-1\n"},
        PrepCase{"DirectiveOutputThatExactlyFits", std::string(10227, 'a') + "##i\n",
                 std::string(10227, 'a') + "complex(0,1)\n"},
        PrepCase{"DirectiveOutputPastTheEnd", std::string(10228, 'a') + "##i\n", "",
                 "*** ERROR, line 1 grows too long.", false},
        // On line 1005 "##_" writes four digits where it stood in three.
        PrepCase{"NumberOutputThatExactlyFits",
                 std::string(1004, '\n') + std::string(10235, 'a') + "##_\n",
                 std::string(1004, '\n') + std::string(10235, 'a') + "1000\n"},
        PrepCase{"NumberOutputPastTheEnd",
                 std::string(1004, '\n') + std::string(10236, 'a') + "##_\n",
                 std::string(1004, '\n'), "*** ERROR, line 1005 grows too long.", false}),
    PrepCaseName());

// "##_" writes the line number minus five. "##{" and "##}" write how many braces have been copied
// in this file, the closing ones modulo five, so six '}' give 1. Skipped braces do not count.
class Directive : public ::testing::TestWithParam<PrepCase> {};

TEST_P(Directive, ActsWhereItStands) { expectPreprocessed(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Directive,
    ::testing::Values(
        PrepCase{"LineNumberMinusFiveOnLine1", "##_\n", "-4\n"},
        PrepCase{"LineNumberMinusFiveOnLine5", "\n\n\n\n##_\n", "\n\n\n\n0\n"},
        PrepCase{"LineNumberWhereTheOutputStands", "\n\n\n\n\n\nA##_B\n", "\n\n\n\n\n\nA2B\n"},
        PrepCase{"BraceCountsInAFreshFile", "x{y}z##{##}\n", "x{y}z11\n"},
        PrepCase{"CloseBracesModuloFive", "}}}}}}##}\n##{\n", "}}}}}}1\n0\n"},
        // Braces on either side of a lone '#' and of a macro call are counted
        // in every pass over the line, what the call wrote in the second.
        PrepCase{"BracesAroundLoneHashesAndCalls", "##:M {m}\n{a#{b}#M(){c}##{##}\n##{ ##}\n",
                 "\n{a#{b}#{m}{c}32\n7 0\n"},
        PrepCase{"BracesCountOnlyWhenCopied", kFalse + "{}##.##{##}{}##{##}\n", "00{}11\n"},
        PrepCase{"ComplexUnit", "x##iy\n", "xcomplex(0,1)y\n"},
        PrepCase{"ComplexUnitIsNotExaminedForCalls", "##:complex X\n##i\n", "\ncomplex(0,1)\n"},
        PrepCase{"SectionEndAtDepthZeroStaysThere", "##.##.\nA\n", "\nA\n"},
        PrepCase{"DirectivesActInSkippedText", kFalse + "\na##_b##ic\n##.\n",
                 "\n-3complex(0,1)\n\n"},
        PrepCase{"DirectiveAheadOfAMacroNameAtTheSamePlace", "##:##_ no\n##_()\n", "\n-3()\n"},
        PrepCase{"MacroDefinitionWithoutBlank", "ok\n##:NAME\n", "ok\n",
                 "*** ERROR, invalid syntax for macro NAME", false},
        PrepCase{"MacroDefinitionWithNothingAfterIt", "x##:\n", "",
                 "*** ERROR, invalid syntax for macro ", false}),
    PrepCaseName());

// Skipped sections are no exception: an unknown directive there ends the run too. In "###" the
// third sign is the unknown character, and case matters, as "##i" is known and "##I" is not.
class BadDirective : public ::testing::TestWithParam<PrepCase> {};

TEST_P(BadDirective, FailsTheRunQuotingTheRestOfTheLine) { expectPreprocessed(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDirective,
    ::testing::Values(
        PrepCase{"ThreeNumberSigns", "ok\na###b c\nnever\n", "ok\n", badDirective("###b c", 2),
                 false},
        PrepCase{"TwoNumberSignsAtLineEnd", "ab##\n", "", badDirective("##", 1), false},
        PrepCase{"Blank", "## x\n", "", badDirective("## x", 1), false},
        PrepCase{"CapitalI", "##I\n", "", badDirective("##I", 1), false},
        PrepCase{"Digit", "##9\n", "", badDirective("##9", 1), false},
        PrepCase{"OtherLetter", "##a\n", "", badDirective("##a", 1), false},
        PrepCase{"BelowTheDirectiveRange", "##!\n", "", badDirective("##!", 1), false},
        PrepCase{"UnlistedInTheRange", "##%\n", "", badDirective("##%", 1), false},
        PrepCase{"AboveTheDirectiveRange", "##\x7f\n", "", badDirective("##\x7f", 1), false},
        PrepCase{"InSkippedText", kFalse + "\n##?\n", "\n", badDirective("##?", 2), false}),
    PrepCaseName());

TEST(RandomDirective, WritesDigitsOnlyAlsoInSkippedText) {
    PrepOutcome outcome = preprocess("##$\n" + kFalse + "\na##$b\n##.\n##$##$\n");
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.console, "");
    EXPECT_TRUE(matchesWithNumbers(outcome.output, "#\n\n#\n\n#\n")) << outcome.output;
}

TEST(PreprocessFile, UnopenableSourceLeavesAnEmptyOutputFile) {
    WorkingFolder work;
    // The old text proves that the output is emptied even when the source cannot be opened, so no
    // earlier result survives a failed run.
    work.folder().write("prog.glx,opp", "old text\n");
    CapturedOutput captured;
    Preprocessor preprocessor;
    EXPECT_FALSE(preprocessor.preprocessFile("missing.glx", "prog.glx,opp"));
    EXPECT_EQ(captured.take(), "*** ERROR, unable to open file missing.glx for reading");
    EXPECT_EQ(work.folder().read("prog.glx,opp"), "");
    EXPECT_EQ(preprocessor.outputFile, nullptr);
}

TEST(PreprocessFile, UnopenableOutputFails) {
    WorkingFolder work;
    // With the source in place, only the output can fail: its folder does not exist, and opening a
    // file for writing creates no folders.
    work.folder().write("prog.glx", "a\n");
    CapturedOutput captured;
    Preprocessor preprocessor;
    EXPECT_FALSE(preprocessor.preprocessFile("prog.glx", "nowhere/prog.glx,opp"));
    EXPECT_EQ(captured.take(), "*** ERROR, unable to open file nowhere/prog.glx,opp for writing");
}

}  // namespace

// The pattern helper the random-number tests rely on turns down what they
// must not accept.
TEST(MatchesWithNumbers, TakesDigitsForEachHashAndNothingElse) {
    EXPECT_TRUE(matchesWithNumbers("12\n\n3\n", "#\n\n#\n"));
    // The four refusals are a missing number, a letter after the digits, text past the end of the
    // pattern and a text that stops too early.
    EXPECT_FALSE(matchesWithNumbers("\n\n3\n", "#\n\n#\n"));
    EXPECT_FALSE(matchesWithNumbers("1a\n\n3\n", "#\n\n#\n"));
    EXPECT_FALSE(matchesWithNumbers("1\n\n3\nx", "#\n\n#\n"));
    EXPECT_FALSE(matchesWithNumbers("1\n\n", "#\n\n#\n"));
}
