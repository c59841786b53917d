// Bodies nested to the parser's bound: a source file cannot hold them, since
// the preprocessor cuts its lines at 10239 characters, but text handed to the
// loader can. They must load, run and be released again on the program's
// stack, and one level more must fail the line with the nesting message.
#include <gtest/gtest.h>

#include <string>

#include "core/stack_guard.h"
#include "interp/cells.h"
#include "interp/code.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"
#include "support/repeated_text.h"

namespace {

struct DeepText {
    const char* name;
    std::string text;
    std::string printed;
};

void PrintTo(const DeepText& row, std::ostream* out) { *out << row.name; }

struct LoadAndRun {
    std::string text;
    std::string printed;
};

void loadRunAndRelease(void* raw) {
    auto* run = static_cast<LoadAndRun*>(raw);
    CapturedOutput output;
    if (interpreter.parseProgramText(run->text.data())) interpreter.runProgram();
    run->printed = output.take();
    programCode.clear();
    interpreter.program.deleteAll();
}

class DeepBodies : public ::testing::TestWithParam<DeepText> {
protected:
    void SetUp() override { resetInterpreterState(); }
    void TearDown() override { resetInterpreterState(); }
};

TEST_P(DeepBodies, LoadRunAndAreReleased) {
    LoadAndRun run{GetParam().text, ""};
    stack_guard::runOnLargeStack(loadRunAndRelease, &run);
    EXPECT_EQ(run.printed, GetParam().printed);
    EXPECT_EQ(interpreter.program.count, 0);
    EXPECT_EQ(interpreter.parseDepth, 0);
}

constexpr int kBound = 10000;

INSTANTIATE_TEST_SUITE_P(
    Rows, DeepBodies,
    ::testing::Values(
        DeepText{"IfThenToTheBound", repeated("IF 1 THEN ", kBound) + "WRITE CHAR 65", "A"},
        DeepText{"DoUntilToTheBound",
                 repeated("DO ", kBound) + "WRITE CHAR 66" + repeated(" UNTIL 1", kBound), "B"},
        // The innermost body ends every loop around it.
        DeepText{
            "WhileDoToTheBound",
            repeated("WHILE CELL 2 < 1 DO ", kBound) + "COPY 1 TO CELL 2\nWRITE INTEGER CELL 2",
            "1 "},
        DeepText{"IfThenPastTheBound", repeated("IF 1 THEN ", kBound + 1) + "WRITE CHAR 65",
                 "ERROR, instructions are nested too deeply.ERROR in line 1 : user lacks "
                 "knowledge, probably\n>> \"" +
                     repeated("IF 1 THEN ", kBound + 1) + "WRITE CHAR 65\""},
        DeepText{"DoUntilPastTheBound",
                 repeated("DO ", kBound + 1) + "WRITE CHAR 66" + repeated(" UNTIL 1", kBound + 1),
                 "ERROR, instructions are nested too deeply.ERROR in line 1 : user lacks "
                 "knowledge, probably\n>> \"" +
                     repeated("DO ", kBound + 1) + "WRITE CHAR 66" +
                     repeated(" UNTIL 1", kBound + 1) + "\""}),
    [](const ::testing::TestParamInfo<DeepText>& info) { return info.param.name; });

}  // namespace
