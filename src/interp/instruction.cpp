#include "interp/instruction.h"

#include "app/interpreter.h"

Instruction::Instruction(int32_t type)
    : type(type), line(interpreter.lineNumber), owner(interpreter.targetList) {
    owner->append(this);
}

Instruction::~Instruction() { owner->unlink(this); }
