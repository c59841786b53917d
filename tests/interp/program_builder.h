#pragma once

#include <cstdint>
#include <vector>

#include "interp/instruction.h"
#include "interp/operand.h"

// Builds instructions by hand, the way the parser leaves them, so that the
// interpreter can be tested on its own. A Step describes one instruction and
// its bodies; build() turns it into a real Instruction in a list.
namespace program_builder {

struct Arg {
    int32_t kind = kLiteral;
    int32_t value = 0;
    const char* text = nullptr;
};

Arg lit(int32_t value);
// A string literal: a Literal 0 carrying its characters.
Arg str(const char* characters);
Arg cell(int32_t number);
Arg cellIndirect(int32_t number);
Arg name(const char* spelling);
Arg nameIndirect(const char* spelling);

// A one-part condition (relation 0) or two operands joined by a relation.
struct Cond {
    Arg left;
    int32_t relation = 0;
    Arg right;
    bool twoPart = false;
};

Cond is(Arg operand);
Cond cmp(Arg left, int32_t relation, Arg right);

struct Step {
    int32_t line = 0;
    int32_t type = 0;
    Arg first;
    Arg second;
    int32_t dataKind = 0;
    Cond condition;
    Cond secondCondition;
    std::vector<Step> bodies;
};

Step at(int32_t line, Step step);
Step plain(int32_t type);
Step stop();
Step ret();
Step jump(int32_t type, Arg line);
// ADD, SUB, MUL, DIV, MOD, NAND and COPY: the source, then the target.
Step op(int32_t type, Arg source, Arg target);
Step write(int32_t dataKind, Arg operand);
Step read(int32_t dataKind, Arg operand);
Step declare(Arg operand, const char* spelling);
// IF-THEN and the loops with one condition.
Step when(int32_t type, Cond condition, Step body);
// IF-THEN-UNLESS, IF-THEN-PROVIDED, WHILE-DO-UNLESS, WHILE-DO-PROVIDED.
Step when(int32_t type, Cond condition, Step body, Cond secondCondition);
Step ifElse(Cond condition, Step thenBody, Step elseBody);

void fill(Operand& operand, const Arg& arg);
void fill(Operand& condition, const Cond& cond);

// Appends the instruction to `list`, its bodies into its own operands.
Instruction* build(NodeList& list, const Step& step);
// Appends every step to the interpreter's program.
void buildProgram(const std::vector<Step>& steps);

}  // namespace program_builder
