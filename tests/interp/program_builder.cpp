/*
 * Turns short descriptions of instructions into real Instruction nodes. The small functions only
 * put together Arg, Cond and Step values and touch no interpreter state; build creates the
 * instruction, fills its operands and calls itself for the bodies. The place and the line of a new
 * instruction travel through interpreter.targetList and interpreter.lineNumber, so both are set
 * before each one is made. An Arg holds its text by pointer, and the characters must stay valid
 * until build has run.
 */
#include "program_builder.h"

#include <cstddef>

#include "lang/instruction_type.h"
#include "state/interpreter.h"

namespace program_builder {

Arg lit(int32_t value) { return Arg{kLiteral, value, nullptr}; }
Arg str(const char* characters) { return Arg{kLiteral, 0, characters}; }
Arg cell(int32_t number) { return Arg{kCell, number, nullptr}; }
Arg cellIndirect(int32_t number) { return Arg{kCellIndirect, number, nullptr}; }
Arg name(const char* spelling) { return Arg{kName, 0, spelling}; }
Arg nameIndirect(const char* spelling) { return Arg{kNameIndirect, 0, spelling}; }

Cond is(Arg operand) { return Cond{operand, 0, Arg{}, false}; }
// Sets twoPart apart from the relation, so that relation 0 given here still builds two operands
// and does not pass for a one-part condition.
Cond cmp(Arg left, int32_t relation, Arg right) { return Cond{left, relation, right, true}; }

Step at(int32_t line, Step step) {
    step.line = line;
    return step;
}

Step plain(int32_t type) {
    Step step;
    step.type = type;
    return step;
}

Step stop() { return plain(kStop); }
Step ret() { return plain(kReturn); }

// The line to go to belongs in second; first stays a literal 0.
Step jump(int32_t type, Arg line) {
    Step step = plain(type);
    step.second = line;
    return step;
}

Step op(int32_t type, Arg source, Arg target) {
    Step step = plain(type);
    step.first = source;
    step.second = target;
    return step;
}

Step write(int32_t dataKind, Arg operand) {
    Step step = plain(kWrite);
    step.first = operand;
    step.dataKind = dataKind;
    return step;
}

Step read(int32_t dataKind, Arg operand) {
    Step step = write(dataKind, operand);
    step.type = kRead;
    return step;
}

// The new name goes into second as the text of a literal, not as a kName operand, and what it
// stands for goes into first.
Step declare(Arg operand, const char* spelling) {
    Step step = plain(kDeclaration);
    step.first = operand;
    step.second = Arg{kLiteral, 0, spelling};
    return step;
}

Step when(int32_t type, Cond condition, Step body) {
    Step step = plain(type);
    step.condition = condition;
    step.bodies.push_back(body);
    return step;
}

Step when(int32_t type, Cond condition, Step body, Cond secondCondition) {
    Step step = when(type, condition, body);
    step.secondCondition = secondCondition;
    return step;
}

// The order of the bodies matters: build puts the first into second and the other into third.
Step ifElse(Cond condition, Step thenBody, Step elseBody) {
    Step step = when(kIfThenElse, condition, thenBody);
    step.bodies.push_back(elseBody);
    return step;
}

// Expects a fresh operand: when the Arg has no text, a text the operand already had would stay.
void fill(Operand& operand, const Arg& arg) {
    operand.kind = arg.kind;
    operand.value = arg.value;
    if (arg.text != nullptr) operand.text.assign(arg.text);
}

void fill(Operand& condition, const Cond& cond) {
    if (!cond.twoPart) {
        fill(condition, cond.left);
        return;
    }
    auto* left = new Operand;
    auto* right = new Operand;
    fill(*left, cond.left);
    fill(*right, cond.right);
    // The left operand is appended first, because the order of the two nodes is all that tells the
    // sides of the comparison apart.
    condition.append(left);
    condition.append(right);
    condition.value = cond.relation;
}

namespace {

// Relies on the numeric order of the instruction types: each type inside the two ranges must carry
// its condition in first.
bool hasConditionInFirst(int32_t type) {
    return (type >= kIfThen && type <= kIfThenProvided) || (type >= kWhileDo && type <= kUntilDo);
}

bool hasConditionInThird(int32_t type) {
    return type == kIfThenUnless || type == kIfThenProvided || type == kWhileDoUnless ||
           type == kWhileDoProvided;
}

}  // namespace

Instruction* build(NodeList& list, const Step& step) {
    // Set anew on every call, since building a body points both at that body's own list and line.
    interpreter.targetList = &list;
    interpreter.lineNumber = step.line;
    auto* instruction = new Instruction(step.type);
    if (hasConditionInFirst(step.type)) {
        fill(instruction->first, step.condition);
    } else {
        fill(instruction->first, step.first);
        fill(instruction->second, step.second);
    }
    if (hasConditionInThird(step.type)) fill(instruction->third, step.secondCondition);
    // The third operand has one use per type: a second condition, the data kind as here, or the
    // ELSE body added below.
    if (step.type == kRead || step.type == kWrite) instruction->third.value = step.dataKind;
    // A body shares its instruction's line unless the step gives it one.
    for (size_t index = 0; index < step.bodies.size() && index < 2; ++index) {
        Step body = step.bodies[index];
        if (body.line == 0) body.line = step.line;
        build(index == 0 ? instruction->second : instruction->third, body);
    }
    return instruction;
}

void buildProgram(const std::vector<Step>& steps) {
    for (const Step& step : steps) build(interpreter.program, step);
}

}  // namespace program_builder
