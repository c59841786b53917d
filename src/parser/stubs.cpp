// Placeholder until the operands and the instruction grammar land.
#include "app/interpreter.h"
#include "interp/instruction.h"

bool Interpreter::parseOperand(Operand&) { return false; }
bool Interpreter::parseCondition(Operand&) { return false; }
Instruction* Interpreter::parseInstruction(NodeList*) { return nullptr; }
bool Interpreter::parseLineLabel() { return false; }
bool Interpreter::parseControl() { return false; }
bool Interpreter::parseJump() { return false; }
bool Interpreter::parseIf() { return false; }
bool Interpreter::parseLoop() { return false; }
bool Interpreter::parseArithmetic() { return false; }
bool Interpreter::parseInputOutput() { return false; }
bool Interpreter::parseDeclaration() { return false; }
