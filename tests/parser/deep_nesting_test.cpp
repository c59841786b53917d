/*
 * Parses lines nested thousands of levels deep, to pin down the bound of ten thousand bodies and
 * what is left behind when a line fails. parseDeeply does the work on a large stack and copies the
 * results into an Outcome, which the tests compare afterwards. The last test goes through the
 * program loader instead, to see both messages together.
 */
#include <gtest/gtest.h>

#include <string>

#include "interp/instruction.h"
#include "parser/parse_support.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"
#include "support/repeated_text.h"

using parse_support::cursorOffset;
using parse_support::onLargeStack;
using parse_support::parseLineText;

namespace {

constexpr const char* kTooDeep = "ERROR, instructions are nested too deeply.";

// The -1 values match no expected result, so a field that was not filled in shows up in a
// comparison.
struct Outcome {
    bool parsed = false;
    int bodies = 0;
    int32_t depthAfter = -1;
    int32_t programCount = -1;
    long cursorAfterFailure = -1;
    std::string output;
};

// Loops down the chain of second bodies without recursion. The outermost instruction is not
// counted: 1000 times IF 1 THEN before a STOP gives 1000.
int bodiesBelow(const Instruction* instruction) {
    int bodies = 0;
    while ((instruction = Instruction::bodyOf(instruction->second)) != nullptr) ++bodies;
    return bodies;
}

// Parses on the large stack and releases the program there too, since
// destroying a deep tree recurses as deeply as building it.
Outcome parseDeeply(const std::string& text) {
    Outcome outcome;
    onLargeStack([&] {
        CapturedOutput output;
        Instruction* built = parseLineText(text);
        outcome.parsed = built != nullptr;
        if (built != nullptr) outcome.bodies = bodiesBelow(built);
        if (built == nullptr) outcome.cursorAfterFailure = cursorOffset();
        // Depth, count and output must be read before deleteAll clears the program.
        outcome.depthAfter = interpreter.parseDepth;
        outcome.programCount = interpreter.program.count;
        outcome.output = output.take();
        interpreter.program.deleteAll();
    });
    return outcome;
}

class DeepNesting : public ::testing::Test {
protected:
    // All tests share the global interpreter, so each starts from a reset one.
    void SetUp() override { resetInterpreterState(); }
};

TEST_F(DeepNesting, ALineOfTenThousandCharactersOfIfThenParses) {
    Outcome outcome = parseDeeply(repeated("IF 1 THEN ", 1000) + "STOP");
    EXPECT_TRUE(outcome.parsed);
    EXPECT_EQ(outcome.bodies, 1000);
    // Every level entered was left again.
    EXPECT_EQ(outcome.depthAfter, 0);
    EXPECT_EQ(outcome.output, "");
}

TEST_F(DeepNesting, DoLoopsClosedThousandsDeepParse) {
    Outcome outcome = parseDeeply(repeated("DO ", 5000) + "STOP" + repeated(" WHILE 1", 5000));
    EXPECT_TRUE(outcome.parsed);
    EXPECT_EQ(outcome.bodies, 5000);
    EXPECT_EQ(outcome.output, "");
}

TEST_F(DeepNesting, TenThousandBodiesAreTheBound) {
    Outcome outcome = parseDeeply(repeated("IF 1 THEN ", 10000) + "STOP");
    EXPECT_TRUE(outcome.parsed);
    EXPECT_EQ(outcome.bodies, 10000);
    EXPECT_EQ(outcome.output, "");
}

TEST_F(DeepNesting, OneBodyPastTheBoundFailsTheLineWithOneMessage) {
    Outcome outcome = parseDeeply(repeated("IF 1 THEN ", 10001) + "STOP");
    EXPECT_FALSE(outcome.parsed);
    // Compared whole, so the levels that unwind after the failure must add no message of their
    // own.
    EXPECT_EQ(outcome.output, kTooDeep);
    EXPECT_EQ(outcome.programCount, 0);
    // The cursor is back at the start of the line, as if nothing had been read.
    EXPECT_EQ(outcome.cursorAfterFailure, 0);
    EXPECT_EQ(outcome.depthAfter, 0);
}

TEST_F(DeepNesting, ThenAndElseBodiesShareOneLevel) {
    // The innermost IF takes the ELSE: both of its bodies are the ten
    // thousandth level.
    std::string text = repeated("IF 1 THEN ", 10000) + "STOP ELSE STOP";
    Outcome outcome = parseDeeply(text);
    EXPECT_TRUE(outcome.parsed);
    EXPECT_EQ(outcome.output, "");
}

TEST_F(DeepNesting, AnUnclosedDeepDoFailsWithoutReparsing) {
    // No DO finds its closing condition. If each level parsed its body twice, 3000 levels would
    // mean some 2^3000 attempts and the test would not end. The depth is within the bound, so no
    // nesting message appears.
    Outcome outcome = parseDeeply(repeated("DO ", 3000) + "STOP");
    EXPECT_FALSE(outcome.parsed);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.programCount, 0);
    EXPECT_EQ(outcome.cursorAfterFailure, 0);
}

TEST_F(DeepNesting, TheLoaderFollowsTheNestingMessageWithItsLineMessage) {
    std::string text = repeated("DO ", 10001) + "STOP";
    std::string output;
    onLargeStack([&] {
        CapturedOutput captured;
        EXPECT_FALSE(interpreter.parseProgramText(text.data()));
        output = captured.take();
    });
    // Searching backwards from position 0 finds only a prefix, so whatever follows is left open.
    // The first message ends without a line break, and the second joins it directly.
    EXPECT_EQ(output.rfind(std::string(kTooDeep) + "ERROR in line 1 : user lacks knowledge", 0),
              0u);
}

}  // namespace
