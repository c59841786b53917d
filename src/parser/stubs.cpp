// Placeholder until the parser lands.
#include "app/interpreter.h"
#include "interp/instruction.h"

void Interpreter::skipBlanks() {}
bool Interpreter::matchKeyword(const char*) { return false; }
bool Interpreter::parseNumber(int32_t&) { return false; }
bool Interpreter::parseIdentifier(TextNode&) { return false; }
bool Interpreter::validateIdentifier(const char*) const { return false; }
bool Interpreter::parseString(TextNode&) { return false; }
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
