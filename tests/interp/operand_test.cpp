/*
 * Checks how an operand comes to its value, to its cell and to the truth of a condition. Operands
 * are filled by hand, while names are declared by running small programs, so the name table is
 * filled by the interpreter itself; the operands are then asked outside of any run. Names and
 * indirect operands work on the shared name table and cells, which the fixture resets around each
 * test. Several tests keep one operand in use while declarations or cells change under it, since
 * an answer remembered from an earlier use must not outlive such a change.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "interp/name_table.h"
#include "interp_fixture.h"

namespace {

using namespace program_builder;

// Lies outside the int32_t range of cell numbers, so that even cell INT_MAX can be told from no
// cell. This is why the cell field of a case is 64 bits wide.
constexpr int64_t kNoCell = INT64_MAX;

// A name and the operand it is bound to, which may itself be a name that has no declaration yet.
struct Declaration {
    const char* spelling;
    Arg operand;
};

struct OperandCase {
    const char* name;
    std::vector<Declaration> declarations;  // executed in this order
    Arg operand;
    int32_t value;
    int64_t cell;  // the cell addressOf designates, or kNoCell
};

// Cells every case starts with; all others hold 0.
const std::vector<std::pair<int32_t, int32_t>> kPresetCells = {
    {0, 11}, {3, 7}, {7, 42}, {10, -1}, {-1, 5}, {42, 6}, {INT_MAX, 8}, {INT_MIN, 9}};

class OperandEvaluation : public InterpreterTestWithParam<OperandCase> {};

TEST_P(OperandEvaluation, AnswersValueAndCell) {
    const OperandCase& c = GetParam();
    for (const auto& [number, content] : kPresetCells) setCell(number, content);
    std::vector<Step> declarations;
    for (const Declaration& d : c.declarations)
        declarations.push_back(declare(d.operand, d.spelling));
    // A declaration prints nothing, so an error message from one of them would show up here.
    EXPECT_EQ(outputOf(declarations), "");

    Operand operand;
    fill(operand, c.operand);
    EXPECT_EQ(operand.evaluate(), c.value);
    int32_t* address = operand.addressOf();
    if (c.cell == kNoCell) {
        EXPECT_EQ(address, nullptr);
    } else {
        // Compares the addresses, since an equal value alone would not prove which cell was
        // reached.
        EXPECT_EQ(address, cells.at(static_cast<int32_t>(c.cell)));
    }
    // Evaluating again answers the same: nothing is consumed or cached wrongly.
    EXPECT_EQ(operand.evaluate(), c.value);
}

// In IndirectionsAlongChain, z is cell 3, which holds 7; y goes through z to cell 7, which holds
// 42; x stands for y, and its indirect use takes the 42 as a cell number and reads 6 from cell 42.
// An undeclared name counts as 0, so its indirect use reaches cell 0 and reads 11. A cycle differs
// from that: it gives 0 and no cell, even when it is used indirectly.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OperandEvaluation,
    ::testing::Values(
        OperandCase{"Literal", {}, lit(5), 5, kNoCell},
        OperandCase{"NegativeLiteral", {}, lit(-3), -3, kNoCell},
        OperandCase{"StringLiteralReadsZero", {}, str("AB"), 0, kNoCell},
        OperandCase{"Cell", {}, cell(3), 7, 3}, OperandCase{"CellNeverWritten", {}, cell(8), 0, 8},
        OperandCase{"NegativeCellNumber", {}, cell(-1), 5, -1},
        OperandCase{"LargestCellNumber", {}, cell(INT_MAX), 8, INT_MAX},
        OperandCase{"SmallestCellNumber", {}, cell(INT_MIN), 9, INT_MIN},
        OperandCase{"CellIndirect", {}, cellIndirect(3), 42, 7},
        OperandCase{"CellIndirectToNegativeCell", {}, cellIndirect(10), 5, -1},
        OperandCase{"UndeclaredName", {}, name("ghost"), 0, kNoCell},
        OperandCase{"NameAsCell", {{"x", cell(3)}}, name("x"), 7, 3},
        OperandCase{"NameAsLiteral", {{"x", lit(5)}}, name("x"), 5, kNoCell},
        OperandCase{"NameAsString", {{"x", str("AB")}}, name("x"), 0, kNoCell},
        OperandCase{"NameAsCellIndirect", {{"x", cellIndirect(3)}}, name("x"), 42, 7},
        OperandCase{
            "NameAsLaterDeclaredName", {{"x", name("y")}, {"y", cell(7)}}, name("x"), 42, 7},
        OperandCase{"NameInOtherLetterCase", {{"Total", cell(3)}}, name("TOTAL"), 7, 3},
        OperandCase{"RedeclarationChangesChain",
                    {{"x", name("y")}, {"y", cell(3)}, {"y", lit(9)}},
                    name("x"),
                    9,
                    kNoCell},
        OperandCase{"NameIndirectOfCellName", {{"x", cell(3)}}, nameIndirect("x"), 42, 7},
        OperandCase{"NameIndirectOfLiteralName", {{"x", lit(3)}}, nameIndirect("x"), 7, 3},
        OperandCase{"NameIndirectOfUndeclared", {}, nameIndirect("ghost"), 11, 0},
        OperandCase{"IndirectionsAlongChain",
                    {{"x", name("y")}, {"y", nameIndirect("z")}, {"z", cell(3)}},
                    nameIndirect("x"),
                    6,
                    42},
        OperandCase{
            "NameAsIndirectName", {{"x", nameIndirect("z")}, {"z", cell(3)}}, name("x"), 42, 7},
        OperandCase{"SelfCycle", {{"x", name("x")}}, name("x"), 0, kNoCell},
        OperandCase{"ThreeCycle",
                    {{"a", name("b")}, {"b", name("c")}, {"c", name("A")}},
                    name("a"),
                    0,
                    kNoCell},
        OperandCase{"ChainIntoCycle", {{"y", name("x")}, {"x", name("x")}}, name("y"), 0, kNoCell},
        OperandCase{"IndirectOfCycle", {{"x", name("x")}}, nameIndirect("x"), 0, kNoCell},
        OperandCase{"CycleThroughIndirect", {{"x", nameIndirect("x")}}, name("x"), 0, kNoCell},
        OperandCase{
            "CycleBrokenByRedeclaration", {{"x", name("x")}, {"x", cell(3)}}, name("x"), 7, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A cycle far down a long chain of names is still found, and found at once
// however many names exist.
TEST_F(InterpreterTest, LongChainEndingInCycleReadsZero) {
    // The steps below hold bare pointers into these strings, so the vector is filled completely
    // first; growing it later could move the strings and leave the pointers dangling.
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) names.push_back("n" + std::to_string(i));
    std::vector<Step> declarations;
    for (int i = 0; i + 1 < 2000; ++i) {
        declarations.push_back(declare(name(names[i + 1].c_str()), names[i].c_str()));
    }
    // Closes the cycle in the middle: n0 to n999 lead into it, and n1000 to n1999 form it. The
    // start n0 is therefore never met again, and a search that only watched for its first name
    // would not end.
    declarations.push_back(declare(name(names[1000].c_str()), names[1999].c_str()));
    EXPECT_EQ(outputOf(declarations), "");
    Operand operand;
    fill(operand, name("n0"));
    EXPECT_EQ(operand.evaluate(), 0);
    EXPECT_EQ(operand.addressOf(), nullptr);
}

// A chain of names of any length ends at its cell, whether it is followed
// directly or, once it grows long, by the general walk.
class NameChain : public InterpreterTestWithParam<int> {};

TEST_P(NameChain, EndsAtItsCell) {
    int names = GetParam();
    std::vector<std::string> spellings;
    for (int i = 0; i < names; ++i) spellings.push_back("c" + std::to_string(i));
    std::vector<Step> declarations{declare(cell(3), spellings.back().c_str())};
    // Links the names from the back, so each one stands for a name declared before it. With a
    // single name the loop does nothing, and c0 itself is the name of cell 3.
    for (int i = names - 2; i >= 0; --i) {
        declarations.push_back(declare(name(spellings[i + 1].c_str()), spellings[i].c_str()));
    }
    EXPECT_EQ(outputOf(declarations), "");
    // Plain use of c0 ends at cell 3 and reads 7; indirect use takes that 7 as a cell number and
    // reads 42 from cell 7.
    setCell(3, 7);
    setCell(7, 42);
    Operand plain;
    fill(plain, name("c0"));
    EXPECT_EQ(plain.evaluate(), 7);
    EXPECT_EQ(plain.addressOf(), cells.at(3));
    Operand indirect;
    fill(indirect, nameIndirect("c0"));
    EXPECT_EQ(indirect.evaluate(), 42);
    EXPECT_EQ(indirect.addressOf(), cells.at(7));
}

INSTANTIATE_TEST_SUITE_P(Lengths, NameChain, ::testing::Values(1, 2, 7, 8, 9, 30));

// The same operands, used again after each re-declaration of a link of
// their chain, follow the chain as it stands now.
TEST_F(InterpreterTest, ChainIsFollowedAfreshAfterEveryDeclaration) {
    setCell(3, 7);
    setCell(4, 9);
    setCell(9, 13);
    EXPECT_EQ(outputOf({declare(cell(3), "c"), declare(name("c"), "b"), declare(name("b"), "a")}),
              "");
    // Both operands are filled once and serve through every stage, so anything they remember of
    // the chain has to give way to the next declaration.
    Operand plain;
    fill(plain, name("a"));
    Operand indirect;
    fill(indirect, nameIndirect("a"));
    struct Stage {
        Step redeclaration;
        int32_t value;
        int32_t* address;
        int32_t indirectValue;
    };
    // The chain starts as a, b, c, cell 3. Moving c to cell 4 gives 9, and indirectly cell 9 with
    // 13. The literal 5 for b cuts the chain, so there is no cell, and the indirect use reads the
    // empty cell 5. The undeclared d gives 0, and indirectly cell 0 with 11. Declaring d as cell 3
    // brings back 7, and indirectly cell 7, which holds 0.
    const std::vector<Stage> stages = {
        {declare(cell(3), "c"), 7, cells.at(3), 0}, {declare(cell(4), "c"), 9, cells.at(4), 13},
        {declare(lit(5), "b"), 5, nullptr, 0},      {declare(name("d"), "b"), 0, nullptr, 11},
        {declare(cell(3), "d"), 7, cells.at(3), 0},
    };
    // Cell 0 gets a content of its own, so that an indirect use that reaches it is told from one
    // that finds no cell and reads 0.
    setCell(0, 11);
    for (const Stage& stage : stages) {
        EXPECT_EQ(outputOf({stage.redeclaration}), "");
        EXPECT_EQ(plain.evaluate(), stage.value);
        EXPECT_EQ(plain.addressOf(), stage.address);
        // Asked again after addressOf, which must not change what evaluate answers.
        EXPECT_EQ(plain.evaluate(), stage.value);
        EXPECT_EQ(indirect.evaluate(), stage.indirectValue);
    }
}

// A name keeps the cell it came to, but never past the cells' own life,
// and reading it gives no memory to a page that nobody wrote.
TEST_F(InterpreterTest, NameForACellKeepsNoCellThatIsGone) {
    // Lies five whole pages above cell 0, so using cell 3 gives this cell's page no memory.
    const int32_t kFarCell = 5 << Cells::kPageBits;
    EXPECT_EQ(outputOf({declare(cell(3), "kept"), declare(cell(kFarCell), "far")}), "");
    Operand kept;
    fill(kept, name("kept"));
    *kept.addressOf() = 7;
    EXPECT_EQ(kept.evaluate(), 7);
    // Ends the life of the cell that was just written. The name has to come to the new cell 3 and
    // read 0, and what is written through its address must be seen by cells.read.
    cells.clear();
    EXPECT_EQ(kept.evaluate(), 0);
    EXPECT_EQ(kept.addressOf(), cells.at(3));
    *kept.addressOf() = 8;
    EXPECT_EQ(cells.read(3), 8);

    Operand far;
    fill(far, name("far"));
    // Reads before anything is written, so hasPage can show that evaluate alone made no page. The
    // same operand must then find the 4, and so may not remember the absent page as a lasting 0.
    EXPECT_EQ(far.evaluate(), 0);
    EXPECT_FALSE(cells.hasPage(kFarCell));
    setCell(kFarCell, 4);
    EXPECT_EQ(far.evaluate(), 4);
}

// A cell operand finds its cell at every use, so clearing the cells leaves
// it the new cell, and it holds no text nor any name's cache meanwhile.
TEST_F(InterpreterTest, CellOperandDesignatesItsCellAfterTheCellsAreCleared) {
    Operand operand;
    fill(operand, cell(3));
    *operand.addressOf() = 7;
    EXPECT_EQ(operand.evaluate(), 7);
    cells.clear();
    EXPECT_EQ(operand.evaluate(), 0);
    EXPECT_EQ(operand.addressOf(), cells.at(3));
    EXPECT_EQ(operand.steadyCell(), cells.at(3));
    EXPECT_EQ(operand.text.cacheIfAny(), nullptr);
}

// A lookup adds an entry when none matches: Count in its three letter cases makes one entry and
// Counts a second, hence the count of 2. Comparing pointers shows that the entry is shared and not
// merely equal.
TEST_F(InterpreterTest, NameTableIgnoresCaseAndKeepsFirstSpelling) {
    NameEntry* first = nameTable.lookupName("Count");
    EXPECT_EQ(nameTable.lookupName("COUNT"), first);
    EXPECT_EQ(nameTable.lookupName("count"), first);
    EXPECT_NE(nameTable.lookupName("Counts"), first);
    EXPECT_EQ(nameTable.count, 2);
    EXPECT_STREQ(first->name.text(), "Count");
    EXPECT_EQ(first->kind, kLiteral);
    EXPECT_EQ(first->value, 0);
}

// A plain use of an undeclared name leaves an entry that stands for 0.
TEST_F(InterpreterTest, UseBeforeDeclarationLeavesLiteralZeroEntry) {
    Operand operand;
    fill(operand, name("later"));
    EXPECT_EQ(operand.evaluate(), 0);
    // Stops the test if there is no entry, since the head of the list is dereferenced next.
    ASSERT_EQ(nameTable.count, 1);
    auto* entry = static_cast<NameEntry*>(nameTable.head);
    EXPECT_STREQ(entry->name.text(), "later");
    EXPECT_EQ(entry->kind, kLiteral);
    EXPECT_EQ(entry->value, 0);
}

struct ConditionCase {
    const char* name;
    Cond condition;
    bool holds;
};

class ConditionTest : public InterpreterTestWithParam<ConditionCase> {};

TEST_P(ConditionTest, TestsAsTheRelationSays) {
    setCell(3, 7);
    // A negative content shows that relations compare signed values: taken as unsigned, -1 would
    // be the largest number and 0 > -1 would fail.
    setCell(4, -1);
    // A condition is an Operand too: one part fills the operand itself, while two parts hang below
    // it with the relation in its value.
    Operand condition;
    fill(condition, GetParam().condition);
    EXPECT_EQ(condition.testCondition(), GetParam().holds);
}

// A one-part condition holds when its value is not 0, so -1 holds, while a string or an undeclared
// name counts as 0 and does not. The relations 0, 7 and -1 stand for no comparison and must give
// false. They are tried with 1 and 0, for which greater, greater or equal, and not equal would all
// be true, so a mix-up with one of these would show.
INSTANTIATE_TEST_SUITE_P(
    Relations, ConditionTest,
    ::testing::Values(
        ConditionCase{"OnePartZero", is(lit(0)), false},
        ConditionCase{"OnePartPositive", is(lit(5)), true},
        ConditionCase{"OnePartNegative", is(cell(4)), true},
        ConditionCase{"OnePartString", is(str("AB")), false},
        ConditionCase{"OnePartUndeclaredName", is(name("ghost")), false},
        ConditionCase{"GreaterSigned", cmp(lit(0), kGreater, cell(4)), true},
        ConditionCase{"GreaterNot", cmp(cell(4), kGreater, lit(0)), false},
        ConditionCase{"GreaterEqualValues", cmp(lit(7), kGreater, cell(3)), false},
        ConditionCase{"LessSigned", cmp(cell(4), kLess, lit(0)), true},
        ConditionCase{"LessExtremes", cmp(lit(INT_MIN), kLess, lit(INT_MAX)), true},
        ConditionCase{"LessEqualValues", cmp(lit(7), kLess, cell(3)), false},
        ConditionCase{"EqualCellAndLiteral", cmp(cell(3), kEqual, lit(7)), true},
        ConditionCase{"EqualNot", cmp(cell(3), kEqual, lit(8)), false},
        ConditionCase{"NotEqual", cmp(cell(3), kNotEqual, lit(8)), true},
        ConditionCase{"NotEqualNot", cmp(cell(3), kNotEqual, lit(7)), false},
        ConditionCase{"LessOrEqualEqual", cmp(lit(7), kLessOrEqual, cell(3)), true},
        ConditionCase{"LessOrEqualGreater", cmp(lit(0), kLessOrEqual, cell(4)), false},
        ConditionCase{"GreaterOrEqualEqual", cmp(cell(3), kGreaterOrEqual, lit(7)), true},
        ConditionCase{"GreaterOrEqualSigned", cmp(cell(4), kGreaterOrEqual, lit(0)), false},
        ConditionCase{"RelationZero", cmp(lit(1), 0, lit(0)), false},
        ConditionCase{"RelationSeven", cmp(lit(1), 7, lit(0)), false},
        ConditionCase{"RelationNegative", cmp(lit(1), -1, lit(0)), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
