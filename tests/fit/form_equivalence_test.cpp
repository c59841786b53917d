// Every rewrite of a conditional or loop form against its original: the
// program with the form is fitted to each day of a year, and each distinct
// fitted program is run on its day beside the original (with every rule
// off) on the same generated inputs. The loops read their condition's cell
// in their body, so conditions hold, fail and change while a loop runs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fit/fit_support.h"
#include "fit/fitter.h"
#include "support/interpreter_state.h"
#include "support/process_runner.h"

using fit_support::dateOf;
using fit_support::runText;

namespace {

struct FormCase {
    const char* name;
    const char* line;
    // The input value that ends the loop whatever came before it.
    const char* end;
    // Whether some day of the year lets the form be rewritten.
    bool rewritten;
};

// Cell 2, then cell 1, then what the loops read; the program writes what is
// left of the input, which shows how much of it each loop read.
std::string programWith(const char* line) {
    return std::string("READ INTEGER CELL 2\nREAD INTEGER CELL 1\n") + line +
           "\nWRITE INTEGER CELL 1\n"
           "READ INTEGER CELL 3\nWRITE INTEGER CELL 3\n"
           "READ INTEGER CELL 3\nWRITE INTEGER CELL 3\n";
}

// Small values around the relations' edges, from a fixed generator.
std::vector<std::string> inputsEndingWith(const char* end) {
    std::vector<std::string> inputs;
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 6) - 2;
    };
    for (int round = 0; round < 16; ++round) {
        std::string input;
        int length = 2 + round % 7;
        for (int i = 0; i < length; ++i) input += std::to_string(next()) + " ";
        for (int i = 0; i < 4; ++i) input += std::string(end) + " ";
        inputs.push_back(input);
    }
    return inputs;
}

class FormEquivalence : public ::testing::TestWithParam<FormCase> {
protected:
    void TearDown() override { resetInterpreterState(); }
};

TEST_P(FormEquivalence, EveryRewriteDoesWhatTheOriginalDoes) {
    const FormCase& row = GetParam();
    TemporaryFolder work;
    std::string source = programWith(row.line);
    work.write("form.glx", source);
    FitSession session;
    ASSERT_TRUE(session.prepare(work.file("form.glx").c_str())) << session.failure;
    std::map<std::string, CalendarDate> rewrites;
    CalendarDate first = dateOf(2027, 1, 1);
    for (int day = 0; day < 365; ++day) {
        CalendarDate date = addDays(first, day);
        FitResult result = session.fitTo(date);
        if (result.fitted && result.rewrittenForms > 0) rewrites.emplace(result.program, date);
    }
    EXPECT_EQ(!rewrites.empty(), row.rewritten);
    std::vector<std::string> inputs = inputsEndingWith(row.end);
    for (const auto& [fitted, date] : rewrites) {
        for (const std::string& input : inputs) {
            ASSERT_EQ(runText(fitted, input, &date), runText(source, input))
                << isoDate(date) << " input " << input << "\n"
                << fitted;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormEquivalence,
    ::testing::Values(
        FormCase{"IfThen", "IF CELL 1 > CELL 2 THEN WRITE INTEGER 7", "0", true},
        FormCase{"IfThenPlain", "IF CELL 1 THEN WRITE INTEGER 7", "0", true},
        FormCase{"IfThenElse", "IF CELL 1 >= CELL 2 THEN WRITE INTEGER 7 ELSE WRITE INTEGER 8", "0",
                 false},
        FormCase{"IfThenElseStop", "IF CELL 1 = 1 THEN WRITE INTEGER 7 ELSE STOP", "0", true},
        FormCase{"IfThenElseReturnFirst", "IF CELL 1 < 1 THEN RETURN ELSE WRITE INTEGER 8", "0",
                 true},
        FormCase{"IfThenUnless", "IF CELL 1 < 2 THEN WRITE INTEGER 7 UNLESS CELL 2 = 0", "0", true},
        FormCase{"IfThenProvided", "IF CELL 1 <> 0 THEN WRITE INTEGER 7 PROVIDED CELL 2", "0",
                 true},
        FormCase{"WhileDo", "WHILE CELL 1 > CELL 2 DO READ INTEGER CELL 1", "-1000", true},
        FormCase{"WhileDoPlain", "WHILE CELL 1 DO READ INTEGER CELL 1", "0", true},
        FormCase{"WhileDoUnless", "WHILE CELL 1 > 0 DO READ INTEGER CELL 1 UNLESS CELL 1 = CELL 2",
                 "-1000", true},
        FormCase{"WhileDoProvided", "WHILE CELL 1 >= 0 DO READ INTEGER CELL 1 PROVIDED CELL 1 <> 2",
                 "-1000", true},
        FormCase{"UnlessDo", "UNLESS CELL 1 < 0 DO READ INTEGER CELL 1", "-1000", true},
        FormCase{"UntilDo", "UNTIL CELL 1 <= CELL 2 DO READ INTEGER CELL 1", "-1000", true},
        FormCase{"RepeatUnless", "REPEAT READ INTEGER CELL 1 UNLESS CELL 1 = 0", "0", true},
        FormCase{"DoUnless", "DO READ INTEGER CELL 1 UNLESS CELL 1 > 1", "1000", true},
        FormCase{"RepeatUntil", "REPEAT READ INTEGER CELL 1 UNTIL CELL 1 < CELL 2", "-1000", true},
        FormCase{"DoUntilPlain", "DO READ INTEGER CELL 1 UNTIL CELL 1", "1", true},
        FormCase{"DoWhile", "DO READ INTEGER CELL 1 WHILE CELL 1 > 0", "-1000", true},
        FormCase{"LoopInAConditional", "IF CELL 2 > 0 THEN WHILE CELL 1 > 0 DO READ INTEGER CELL 1",
                 "-1000", true},
        // The inner form's rewrite must not take the ELSE of the outer one.
        FormCase{"ElseAfterANestedForm",
                 "IF CELL 2 > 0 THEN IF CELL 1 > 0 THEN WRITE INTEGER 7 PROVIDED CELL 1 < 3 ELSE "
                 "WRITE INTEGER 8",
                 "0", true},
        FormCase{"ConditionalInALoop",
                 "WHILE CELL 1 > 0 DO IF CELL 1 > 0 THEN READ INTEGER CELL 1 PROVIDED CELL 2 < 100",
                 "-1000", true},
        FormCase{"OpenBodyBeforeTheClosing",
                 "DO IF CELL 1 > 0 THEN READ INTEGER CELL 1 WHILE CELL 1 > 0", "-1000", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
