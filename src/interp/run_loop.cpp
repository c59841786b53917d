#include "interp/fuzz_budget.h"
#include "interp/instruction.h"
#include "interp/line_index.h"
#include "interp/operand.h"
#include "interp/run_table.h"
#include "state/interpreter.h"

LineIndex lineIndex;
RunTable runTable;

// Steps through the list that holds `start`. An instruction that leaves
// `current` at none (a jump to a line nobody has) sends the loop back to its
// own start; otherwise the loop goes on after whatever `current` names now,
// so a jump's target itself is passed over. Nested loops (GOSUB) keep the
// outer position and hand it back when they end.
void Interpreter::runFrom(Instruction* start) {
    if (runTable.holds(start)) {
        runTable.runFrom(start);
        return;
    }
    Instruction* resumeAt = current;
    current = start;
    while (current != nullptr && !GLOMMERAX_BUDGET_SPENT() && current->step(*current)) {
        current = current == nullptr ? start : static_cast<Instruction*>(current->next);
    }
    current = resumeAt;
}

void Interpreter::runProgram() {
    lineIndex.build(program);
    // A test run through the general handlers alone decodes nothing and
    // builds no table: every instruction keeps the dispatch as its step.
    if (generalHandlersOnly) {
        runFrom(static_cast<Instruction*>(program.head));
        return;
    }
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        static_cast<Instruction*>(node)->decode();
    }
    runTable.build(program);
    runFrom(static_cast<Instruction*>(program.head));
    runTable.clear();
}

// Only top-level instructions are jump targets; the first of a line wins.
// Without the index (a run started by hand, not by runProgram) the program is
// walked, which gives the same answers.
Instruction* Interpreter::findInstructionByLine(const Operand& operand) {
    int32_t line = operand.evaluate();
    if (lineIndex.isBuilt()) return lineIndex.find(line);
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        auto* instruction = static_cast<Instruction*>(node);
        if (instruction->line == line) return instruction;
    }
    return nullptr;
}
