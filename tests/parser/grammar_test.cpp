/*
 * Feeds single lines of source text to the interpreter's parser and checks the resulting
 * instruction tree, program list, cursor and printed output. Table rows go through parseLineText,
 * which loads the line and parses it into interpreter.program; where the tree matters, render
 * turns it into a string to compare. The suites share the global interpreter, so each fixture
 * resets it first and then adds what its tests need, such as an existing instruction or a starting
 * line number. The last test uses parseProgramText instead, to follow line numbers across several
 * lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/instruction.h"
#include "parser/parse_support.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"

using parse_support::cursorOffset;
using parse_support::lineUnchanged;
using parse_support::ownersAreConsistent;
using parse_support::parseLineText;
using parse_support::render;
using parse_support::rowName;

namespace {

// One line that must parse. The built string uses the notation of render, so its slots follow the
// operand order in the instruction, not the word order in the source.
struct FormCase {
    const char* name;
    const char* text;
    const char* built;
};

class InstructionForm : public ::testing::TestWithParam<FormCase> {
protected:
    // The program must be empty at the start of each row, because the test expects a count of
    // exactly 1 afterwards.
    void SetUp() override { resetInterpreterState(); }
};

// Checks the tree and its place in the program. The type is compared after the whole line is read:
// IF X THEN STOP alone gives IF-THEN, but with ELSE RETURN behind it the same start must end up as
// IF-THEN-ELSE.
TEST_P(InstructionForm, BuildsItsFinalTypeAndOperandRolesIntoTheProgram) {
    const FormCase& row = GetParam();
    // Capturing starts before the parse, so the final check proves that a successful parse prints
    // nothing.
    CapturedOutput output;
    Instruction* built = parseLineText(row.text);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(render(*built), row.built);
    EXPECT_EQ(interpreter.program.count, 1);
    EXPECT_EQ(interpreter.program.tail, built);
    // The top instruction needs its own check, since ownersAreConsistent looks only at the bodies
    // inside it and not at the list that holds it.
    EXPECT_EQ(built->owner, &interpreter.program);
    EXPECT_TRUE(ownersAreConsistent(*built));
    EXPECT_TRUE(lineUnchanged());
    EXPECT_EQ(output.take(), "");
}

// A condition sits in the first operand wherever it stands in the line: DO ADD 1 TO CELL 0 WHILE
// CELL 0 < 5 gives DO-WHILE (@0 < #5) {ADD #1 @0}. The first body goes in the second operand, and
// an ELSE body or a trailing UNLESS or PROVIDED condition after IF or WHILE in the third. GOTO and
// GOSUB leave the first operand as built, hence GOTO _ #10. READ and WRITE leave the second and
// keep the kind in the third, 1 for CHAR and 2 for INTEGER.
INSTANTIATE_TEST_SUITE_P(
    EveryForm, InstructionForm,
    ::testing::Values(
        FormCase{"Stop", "STOP", "STOP"}, FormCase{"Return", "RETURN", "RETURN"},
        FormCase{"Goto", "GOTO 10", "GOTO _ #10"}, FormCase{"Gosub", "GOSUB CELL 3", "GOSUB _ @3"},
        FormCase{"IfThen", "IF X THEN STOP", "IF-THEN $X {STOP}"},
        FormCase{"IfThenElse", "IF X > 1 THEN STOP ELSE RETURN",
                 "IF-THEN-ELSE ($X > #1) {STOP} {RETURN}"},
        FormCase{"IfThenUnless", "IF X THEN STOP UNLESS Y = 2",
                 "IF-THEN-UNLESS $X {STOP} ($Y = #2)"},
        FormCase{"IfThenProvided", "IF X THEN STOP PROVIDED Y", "IF-THEN-PROVIDED $X {STOP} $Y"},
        FormCase{"WhileDo", "WHILE X DO STOP", "WHILE-DO $X {STOP}"},
        FormCase{"WhileDoUnless", "WHILE X DO STOP UNLESS Y", "WHILE-DO-UNLESS $X {STOP} $Y"},
        FormCase{"WhileDoProvided", "WHILE X DO STOP PROVIDED CELL 1 <> 0",
                 "WHILE-DO-PROVIDED $X {STOP} (@1 <> #0)"},
        FormCase{"DoWhile", "DO ADD 1 TO CELL 0 WHILE CELL 0 < 5",
                 "DO-WHILE (@0 < #5) {ADD #1 @0}"},
        FormCase{"DoUntil", "DO WRITE INTEGER 1 UNTIL CELL 0", "DO-UNTIL @0 {WRITE #1 _ #2}"},
        FormCase{"DoUnless", "DO STOP UNLESS X", "DO-UNLESS $X {STOP}"},
        FormCase{"RepeatUntil", "REPEAT WRITE INTEGER 1 UNTIL CELL 0",
                 "REPEAT-UNTIL @0 {WRITE #1 _ #2}"},
        FormCase{"RepeatUnless", "REPEAT STOP UNLESS X", "REPEAT-UNLESS $X {STOP}"},
        FormCase{"UntilDo", "UNTIL X DO STOP", "UNTIL-DO $X {STOP}"},
        FormCase{"UnlessDo", "UNLESS X <= 3 DO RETURN", "UNLESS-DO ($X <= #3) {RETURN}"},
        FormCase{"Add", "ADD 1 TO CELL 5", "ADD #1 @5"},
        FormCase{"Sub", "SUB X FROM CELL 2 INDIRECT", "SUB $X @2!"},
        FormCase{"Mod", "MOD 3 BY Y", "MOD #3 $Y"},
        FormCase{"Div", "DIV CELL 1 BY Y INDIRECT", "DIV @1 $Y!"},
        FormCase{"Mul", "MUL 3 WITH Y", "MUL #3 $Y"},
        FormCase{"Nand", "NAND 3 WITH Y", "NAND #3 $Y"},
        FormCase{"Copy", "COPY \"hi there\" TO CELL 10", "COPY \"hi there\" @10"},
        FormCase{"ReadChar", "READ CHAR CELL 1", "READ @1 _ #1"},
        FormCase{"ReadInteger", "READ INTEGER X", "READ $X _ #2"},
        FormCase{"WriteChar", "WRITE CHAR 65", "WRITE #65 _ #1"},
        FormCase{"WriteInteger", "WRITE INTEGER CELL 7", "WRITE @7 _ #2"},
        FormCase{"Declare", "DECLARE CELL 5 AS total", "DECLARATION @5 \"total\""}),
    rowName<FormCase>);

// Shows where a form ends. In DO DO STOP WHILE A UNTIL B the inner DO takes WHILE A, which leaves
// UNTIL B for the outer one. Text behind a complete form is ignored: in WHILE X DO STOP UNLESS Y
// >=5 the symbol touches a digit and is no relation, so the condition ends at Y and the line still
// parses. Since render shows no line numbers, LabelledBody proves only that a body may carry a
// label.
INSTANTIATE_TEST_SUITE_P(
    Details, InstructionForm,
    ::testing::Values(FormCase{"LeadingBlanks", " \t STOP", "STOP"},
                      FormCase{"TextAfterACompleteInstructionIsIgnored", "STOP STOP", "STOP"},
                      FormCase{"GotoTakesOneOperand", "GOTO 10 20", "GOTO _ #10"},
                      FormCase{"AnyOperandMayBeATarget", "ADD 1 TO 2", "ADD #1 #2"},
                      FormCase{"DeclaredNameIgnoresIndirect", "DECLARE 5 AS X INDIRECT",
                               "DECLARATION #5 \"X\""},
                      FormCase{"DeclaredNameMayBeginWithADigit", "DECLARE 5 AS 9LIVES",
                               "DECLARATION #5 \"9LIVES\""},
                      FormCase{"ConditionEndingTheLineIgnoresTheRest",
                               "WHILE X DO STOP UNLESS Y >=5", "WHILE-DO-UNLESS $X {STOP} $Y"},
                      FormCase{"ElseBelongsToTheInnerIf", "IF A THEN IF B THEN STOP ELSE RETURN",
                               "IF-THEN $A {IF-THEN-ELSE $B {STOP} {RETURN}}"},
                      FormCase{"UnlessBelongsToTheInnerIf", "WHILE A DO IF B THEN STOP UNLESS C",
                               "WHILE-DO $A {IF-THEN-UNLESS $B {STOP} $C}"},
                      FormCase{"InnerDoTakesTheFirstClosing", "DO DO STOP WHILE A UNTIL B",
                               "DO-UNTIL $B {DO-WHILE $A {STOP}}"},
                      FormCase{"ElseBodyMayNest", "IF A THEN STOP ELSE IF B THEN RETURN ELSE STOP",
                               "IF-THEN-ELSE $A {STOP} {IF-THEN-ELSE $B {RETURN} {STOP}}"},
                      FormCase{"LabelledBody", "IF A THEN LINE 9: STOP", "IF-THEN $A {STOP}"}),
    rowName<FormCase>);

struct FailureCase {
    const char* name;
    const char* text;
};

// The program already holds one instruction, which a failing line must leave
// as the only one.
class FailingLine : public ::testing::TestWithParam<FailureCase> {
protected:
    // RETURN is added after the reset, so it is the single entry. A fatal failure in SetUp makes
    // the framework skip the test body, which therefore never dereferences a null pointer here.
    void SetUp() override {
        resetInterpreterState();
        existing = parseLineText("RETURN");
        ASSERT_NE(existing, nullptr);
    }
    // Kept so that the test can compare addresses: head and tail must still be this very
    // instruction, not just an equal one.
    Instruction* existing = nullptr;
};

// A line that fails partway may already have built bodies or operands. Nothing of them may show
// afterwards, neither in the list nor in the cursor, the line or the output.
TEST_P(FailingLine, LeavesTheProgramAndTheCursorAsTheyWere) {
    CapturedOutput output;
    EXPECT_EQ(parseLineText(GetParam().text), nullptr);
    EXPECT_EQ(interpreter.program.count, 1);
    EXPECT_EQ(interpreter.program.head, existing);
    EXPECT_EQ(interpreter.program.tail, existing);
    // Head and tail could both be right while the old entry still pointed at a discarded
    // instruction, so its link is checked too.
    EXPECT_EQ(existing->next, nullptr);
    // parseLineText has loaded the failing text by now, so offset 0 is the start of that text and
    // not of RETURN.
    EXPECT_EQ(cursorOffset(), 0);
    EXPECT_TRUE(lineUnchanged());
    // A syntax failure is silent at this level. The message with the line number appears only in
    // the test that goes through parseProgramText.
    EXPECT_EQ(output.take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingLine,
    ::testing::Values(
        FailureCase{"NoForm", "HELLO WORLD"}, FailureCase{"LowerCaseKeywords", "if x then stop"},
        FailureCase{"KeywordRunIntoText", "STOPNOW"}, FailureCase{"IfWithoutThen", "IF X STOP"},
        FailureCase{"IfWithoutBody", "IF X THEN"},
        FailureCase{"ElseWithoutBody", "IF X THEN STOP ELSE"},
        FailureCase{"UnlessWithoutCondition", "IF X THEN STOP UNLESS"},
        FailureCase{"RelationBeforeDigitLeavesTextBeforeThen", "IF X >=5 THEN STOP"},
        FailureCase{"WhileWithoutDo", "WHILE X STOP"},
        FailureCase{"WhileProvidedWithoutCondition", "WHILE X DO STOP PROVIDED"},
        FailureCase{"DoWithoutClosing", "DO STOP"},
        FailureCase{"DoClosingWithoutCondition", "DO STOP WHILE"},
        FailureCase{"RepeatWithoutClosing", "REPEAT STOP"},
        FailureCase{"RepeatDoesNotCloseWithWhile", "REPEAT STOP WHILE X"},
        FailureCase{"UntilWithoutDo", "UNTIL X STOP"},
        FailureCase{"UnlessDoWithoutBody", "UNLESS X DO"},
        FailureCase{"FailingBodyFailsTheEnclosingForm", "IF A THEN DO STOP"},
        FailureCase{"GotoAlone", "GOTO"}, FailureCase{"AddWithoutTo", "ADD 1 2"},
        FailureCase{"SubWithWrongJoiner", "SUB 1 TO X"}, FailureCase{"ReadWithoutKind", "READ 5"},
        FailureCase{"WriteWithoutOperand", "WRITE CHAR"},
        FailureCase{"DeclareWithoutAs", "DECLARE 5 X"},
        FailureCase{"DeclareWithoutName", "DECLARE 5 AS"},
        FailureCase{"DeclareWithNonName", "DECLARE 5 AS \"X\""},
        FailureCase{"LabelColonBeforeLetter", "LINE 7:STOP"}, FailureCase{"LabelAlone", "LINE 7:"},
        FailureCase{"LabelWithoutNumber", "LINE X: STOP"}),
    rowName<FailureCase>);

// A line and the types switched off for it. Where several types are listed, the expected message
// reveals which one is tested first.
struct NotAllowedCase {
    const char* name;
    const char* text;
    std::vector<int32_t> forbidden;
    const char* message;  // empty when the line passes
};

class NotAllowedToday : public ::testing::TestWithParam<NotAllowedCase> {
protected:
    void SetUp() override { resetInterpreterState(); }
};

// Bodies are tested before the form around them, and a THEN body before an ELSE body. The first
// forbidden type ends the parse, so one message is expected even where two or three types in the
// line are switched off.
TEST_P(NotAllowedToday, NamesTheFirstInstructionTestedInNestingOrder) {
    const NotAllowedCase& row = GetParam();
    // The table is indexed by instruction type and a zero entry forbids that type. The other
    // entries stay as the reset left them.
    for (int32_t type : row.forbidden) interpreter.rules.allowed[type] = 0;
    // An empty message marks a row that must parse, so the outcome needs no field of its own.
    bool passes = row.message[0] == '\0';
    CapturedOutput output;
    Instruction* built = parseLineText(row.text);
    EXPECT_EQ(built != nullptr, passes);
    EXPECT_EQ(output.take(), row.message);
    // In IF X THEN STOP ELSE GOTO 2 the THEN body is acceptable and comes before the forbidden
    // GOTO, yet the program must stay empty.
    EXPECT_EQ(interpreter.program.count, passes ? 1 : 0);
    if (!passes) {
        EXPECT_EQ(cursorOffset(), 0);
    }
}

// FinalTypeIsTested and InitialTypeIsNotTested use the same line, IF X THEN STOP ELSE STOP.
// Forbidding IF-THEN-ELSE rejects it, while forbidding IF-THEN does not, because the test sees the
// type only after ELSE has changed it. The DO and REPEAT rows show in the same way that the two
// UNTIL forms have separate entries: switching off REPEAT-UNTIL leaves DO-UNTIL usable.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotAllowedToday,
    ::testing::Values(
        NotAllowedCase{"EnclosingTypeThoughBodyAllowed",
                       "IF X THEN STOP",
                       {kIfThen},
                       "ERROR, instructions of type IF-THEN are not allowed today."},
        NotAllowedCase{"BodyTypeThoughEnclosingAllowed",
                       "IF X THEN GOTO 5",
                       {kGoto},
                       "ERROR, instructions of type GOTO are not allowed today."},
        NotAllowedCase{"FinalTypeIsTested",
                       "IF X THEN STOP ELSE STOP",
                       {kIfThenElse},
                       "ERROR, instructions of type IF-THEN-ELSE are not allowed today."},
        NotAllowedCase{"InitialTypeIsNotTested", "IF X THEN STOP ELSE STOP", {kIfThen}, ""},
        NotAllowedCase{"ThenBodyBeforeElseBody",
                       "IF X THEN GOSUB 1 ELSE GOTO 2",
                       {kGoto, kGosub},
                       "ERROR, instructions of type GOSUB are not allowed today."},
        NotAllowedCase{"ElseBodyBeforeEnclosing",
                       "IF X THEN STOP ELSE GOTO 2",
                       {kGoto, kIfThenElse},
                       "ERROR, instructions of type GOTO are not allowed today."},
        NotAllowedCase{"InnermostFirst",
                       "WHILE A DO IF B THEN GOTO 1",
                       {kWhileDo, kIfThen, kGoto},
                       "ERROR, instructions of type GOTO are not allowed today."},
        NotAllowedCase{"InnerBeforeOuter",
                       "WHILE A DO IF B THEN STOP UNLESS C",
                       {kWhileDo, kIfThenUnless},
                       "ERROR, instructions of type IF-THEN-UNLESS are not allowed today."},
        NotAllowedCase{"RepeatUntilHasItsOwnEntry",
                       "REPEAT WRITE INTEGER 1 UNTIL CELL 0",
                       {kRepeatUntil},
                       "ERROR, instructions of type REPEAT-UNTIL are not allowed today."},
        NotAllowedCase{"DoUntilHasItsOwnEntry",
                       "DO WRITE INTEGER 1 UNTIL CELL 0",
                       {kDoUntil},
                       "ERROR, instructions of type DO-UNTIL are not allowed today."},
        NotAllowedCase{
            "DoUntilIsNoRepeatUntil", "DO WRITE INTEGER 1 UNTIL CELL 0", {kRepeatUntil}, ""},
        NotAllowedCase{"DeclareIsNamedDeclaration",
                       "DECLARE 5 AS X",
                       {kDeclaration},
                       "ERROR, instructions of type DECLARATION are not allowed today."}),
    rowName<NotAllowedCase>);

class Grammar : public ::testing::Test {
protected:
    void SetUp() override { resetInterpreterState(); }
};

// After GOTO the word STOP is read as a name, although it is a keyword elsewhere. Its 4 characters
// fall short of the minimum of 5, so the name check prints its message and the whole line fails
// without a second one.
TEST_F(Grammar, ARuleBreakingOperandFailsTheLineAfterItsMessage) {
    interpreter.rules.minNameLength = 5;
    CapturedOutput output;
    EXPECT_EQ(parseLineText("GOTO STOP"), nullptr);
    EXPECT_EQ(output.take(),
              "ERROR, \"STOP\" is not a valid name; identifiers must be at least 5 characters "
              "long.");
    EXPECT_EQ(interpreter.program.count, 0);
}

// The THEN body is stored in the second operand and the ELSE body in the third, so the third is
// filled last. The pointer is not set back to the program when the form is complete; code that
// reads targetList after a parse must not take it for the program list.
TEST_F(Grammar, EachFormLeavesTheTargetListAtTheLastBodyParsed) {
    Instruction* built = parseLineText("IF A THEN STOP ELSE RETURN");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(interpreter.targetList, &built->third);
}

// The two line fields are compared only when the row parses, and innerLine only when the second
// operand holds a body. Rows where a field is not compared have 0 there.
struct LabelCase {
    const char* name;
    const char* text;
    bool parses;
    int32_t outerLine;
    int32_t innerLine;  // of the first body, when there is one
    int32_t lineNumberAfter;
};

class LineLabel : public ::testing::TestWithParam<LabelCase> {
protected:
    void SetUp() override {
        resetInterpreterState();
        // No label in the table uses 3, so a result of 3 means that the number came from here and
        // not from a label.
        interpreter.lineNumber = 3;
    }
};

TEST_P(LineLabel, NumbersWhatFollowsAndKeepsItsNumber) {
    const LabelCase& row = GetParam();
    Instruction* built = parseLineText(row.text);
    ASSERT_EQ(built != nullptr, row.parses);
    EXPECT_EQ(interpreter.lineNumber, row.lineNumberAfter);
    if (built == nullptr) return;
    EXPECT_EQ(built->line, row.outerLine);
    // A plain STOP has no body in its second operand, so the inner check is skipped for it.
    if (Instruction* inner = Instruction::bodyOf(built->second)) {
        EXPECT_EQ(inner->line, row.innerLine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineLabel,
    ::testing::Values(LabelCase{"Unlabelled", "STOP", true, 3, 0, 3},
                      LabelCase{"Labelled", "LINE 7: STOP", true, 7, 0, 7},
                      LabelCase{"BlankBeforeColon", "LINE 7 : STOP", true, 7, 0, 7},
                      LabelCase{"LabelCoversTheBodies", "LINE 7: IF X THEN STOP", true, 7, 7, 7},
                      LabelCase{"LabelInsideABody", "IF X THEN LINE 9: STOP", true, 3, 9, 9},
                      LabelCase{"ColonBeforeLetterIsNoLabel", "LINE 7:STOP", false, 0, 0, 3},
                      LabelCase{"LabelAloneFailsButKeepsItsNumber", "LINE 7:", false, 0, 0, 7}),
    rowName<LabelCase>);

// The counter runs 1 for the first STOP, 7 from the label, then 8 for NOTHING, although that is
// only the third line of the text. The error message must use this running number.
TEST_F(Grammar, LinesAfterALabelAreCountedFromIt) {
    // A std::string is used because data() then gives a writable buffer that ends in a NUL.
    std::string text = "STOP\nLINE 7: STOP\nNOTHING";
    CapturedOutput output;
    EXPECT_FALSE(interpreter.parseProgramText(text.data()));
    EXPECT_EQ(output.take(), "ERROR in line 8 : user lacks knowledge, probably\n>> \"NOTHING\"");
    // The failing line stops the load, but the two instructions parsed before it stay in the
    // program.
    ASSERT_EQ(interpreter.program.count, 2);
    EXPECT_EQ(static_cast<Instruction*>(interpreter.program.head)->line, 1);
    EXPECT_EQ(static_cast<Instruction*>(interpreter.program.tail)->line, 7);
}

}  // namespace
