// Placeholder until the instruction grammar lands.
#include "app/interpreter.h"
#include "interp/instruction.h"

// Every entry point here declines: parseInstruction answers null and ignores its list, the others
// answer false. None moves the cursor, prints or reports to the observer.
Instruction* Interpreter::parseInstruction(NodeList*) { return nullptr; }
bool Interpreter::parseLineLabel() { return false; }
bool Interpreter::parseControl() { return false; }
bool Interpreter::parseJump() { return false; }
bool Interpreter::parseIf() { return false; }
bool Interpreter::parseLoop() { return false; }
bool Interpreter::parseArithmetic() { return false; }
bool Interpreter::parseInputOutput() { return false; }
bool Interpreter::parseDeclaration() { return false; }
