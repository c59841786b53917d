/*
 * Checks how the parser reads one operand and how it reads a condition, which is either one
 * operand or a relation between two. A row's text is loaded with setLine, parsed by parseOperand
 * or parseCondition, and the result is compared through render. What is left at the cursor matters
 * as much as the shape, because the next keyword of a form is matched from there.
 */
#include <gtest/gtest.h>

#include <string>

#include "interp/operand.h"
#include "parser/parse_support.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"

using parse_support::lineUnchanged;
using parse_support::render;
using parse_support::restOfLine;
using parse_support::rowName;
using parse_support::setLine;

namespace {

// Serves both suites below. When the shape is empty, rest is not used.
struct ShapeCase {
    const char* name;
    const char* text;
    const char* shape;  // empty when nothing parses
    const char* rest;
};

class OperandShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override { resetInterpreterState(); }
};

TEST_P(OperandShape, BuildsTheOperandAndLeavesTheRestUnread) {
    const ShapeCase& row = GetParam();
    bool parses = row.shape[0] != '\0';
    setLine(row.text);
    Operand operand;
    EXPECT_EQ(interpreter.parseOperand(operand), parses);
    if (parses) {
        EXPECT_EQ(render(operand), row.shape);
    }
    // On failure the whole text must be left, leading blanks and a consumed CELL included, so that
    // a caller can try something else from the same place.
    EXPECT_EQ(restOfLine(), parses ? row.rest : row.text);
    EXPECT_TRUE(lineUnchanged());
}

// CELL counts as a keyword only when a number follows: CELL 5 is a cell, CELL X is just the name
// X, and CELL alone is nothing. INDIRECT is taken after a cell or a name but stays unread after a
// number. Blanks behind a number are skipped, while those behind a string are kept, hence the
// leading blank in the rest of the string rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperandShape,
    ::testing::Values(ShapeCase{"Number", " 42 ", "#42", ""},
                      ShapeCase{"NumberLeavesIndirect", "5 INDIRECT", "#5", "INDIRECT"},
                      ShapeCase{"NumberBeforeLetters", "12AB", "#12", "AB"},
                      ShapeCase{"String", "\"hi\" X", "\"hi\"", " X"},
                      ShapeCase{"QuotedCellIsAString", "\"CELL\" 5", "\"CELL\"", " 5"},
                      ShapeCase{"Cell", "CELL 5", "@5", ""},
                      ShapeCase{"CellIndirect", "CELL 5 INDIRECT X", "@5!", "X"},
                      ShapeCase{"CellWithoutBlankIsAName", "CELL5", "$CELL5", ""},
                      ShapeCase{"CellBeforeNameStandsForTheName", "CELL X", "$X", ""},
                      ShapeCase{"CellAloneIsNoOperand", "CELL  ", "", ""},
                      ShapeCase{"LowerCaseCellIsAName", "cell 5", "$cell", "5"},
                      ShapeCase{"Name", "X", "$X", ""},
                      ShapeCase{"NameIndirect", "X INDIRECT Y", "$X!", "Y"},
                      ShapeCase{"LongerWordIsNotIndirect", "X INDIRECTLY", "$X", "INDIRECTLY"},
                      ShapeCase{"RelationSymbolIsAName", "> Y", "$>", "Y"},
                      ShapeCase{"MinusSignIsNoOperand", " -5", "", ""},
                      ShapeCase{"EmptyLine", "", "", ""}),
    rowName<ShapeCase>);

class ConditionShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override { resetInterpreterState(); }
};

// A single operand is stored in the condition itself, so it renders as $X without brackets. A
// relation makes the condition a list of two operands, with the kind of relation in its value.
TEST_P(ConditionShape, BuildsOneOperandOrARelationOfTwo) {
    const ShapeCase& row = GetParam();
    bool parses = row.shape[0] != '\0';
    setLine(row.text);
    Operand condition;
    EXPECT_EQ(interpreter.parseCondition(condition), parses);
    if (parses) {
        EXPECT_EQ(render(condition), row.shape);
        EXPECT_EQ(restOfLine(), row.rest);
    } else {
        // For X > the left side and the symbol are read before the right side proves missing. The
        // list must still be empty then, with no half-built relation in it.
        EXPECT_EQ(condition.count, 0);
    }
    EXPECT_TRUE(lineUnchanged());
}

// Relation symbols are also identifier characters, so blanks decide the outcome. X>=5 is one name,
// X >=5 is X with >=5 left over, and X >= 5 is a relation. A number ends at the first non-digit,
// so 5>= 3 works without a blank before the symbol. In X < > Y the < is the relation and > becomes
// the name on its right.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionShape,
    ::testing::Values(ShapeCase{"SingleName", "X THEN", "$X", "THEN"},
                      ShapeCase{"SingleString", "\"a\"", "\"a\"", ""},
                      ShapeCase{"SingleCellIndirect", "CELL 2 INDIRECT", "@2!", ""},
                      ShapeCase{"Greater", "CELL 1 > 0", "(@1 > #0)", ""},
                      ShapeCase{"Less", "X < Y", "($X < $Y)", ""},
                      ShapeCase{"Equal", "X = Y", "($X = $Y)", ""},
                      ShapeCase{"NotEqual", "X <> Y", "($X <> $Y)", ""},
                      ShapeCase{"LessOrEqual", "X <= Y", "($X <= $Y)", ""},
                      ShapeCase{"GreaterOrEqual", "X >= 5 THEN", "($X >= #5)", "THEN"},
                      ShapeCase{"IndirectOnBothSides", "CELL 1 INDIRECT < Y INDIRECT",
                                "(@1! < $Y!)", ""},
                      ShapeCase{"RelationBeforeDigitIsNone", "X >=5", "$X", ">=5"},
                      ShapeCase{"RelationWithoutBlanksJoinsTheName", "X>=5", "$X>=5", ""},
                      ShapeCase{"NumberMayTouchTheRelation", "5>= 3", "(#5 >= #3)", ""},
                      ShapeCase{"SplitNotEqualReadsGreaterAsName", "X < > Y", "($X < $>)", "Y"},
                      ShapeCase{"DoubleEqualsIsNoRelation", "X == Y", "$X", "== Y"},
                      ShapeCase{"MissingRightOperand", "X > ", "", ""},
                      ShapeCase{"NoOperandAtAll", "- 5", "", ""}),
    rowName<ShapeCase>);

}  // namespace
