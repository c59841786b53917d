// Placeholder until the run loop and the instruction semantics land.
#include "app/interpreter.h"
#include "interp/instruction.h"

bool Instruction::execute() { return false; }
void Interpreter::runFrom(Instruction*) {}
void Interpreter::runProgram() {}
Instruction* Interpreter::findInstructionByLine(const Operand&) { return nullptr; }
