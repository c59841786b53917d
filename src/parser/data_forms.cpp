// The forms that work on data: arithmetic and copying, input and output, and
// declarations. Any operand may stand in any position; whether a position
// needs a cell is found out when the instruction runs.
#include "interp/instruction.h"
#include "parser/forms.h"
#include "state/interpreter.h"

using forms::parseForm;

namespace {

// "a joiner b": the source operand, then the target.
struct BinaryForm {
    const char* keyword;
    const char* joiner;
    int32_t type;
};

constexpr BinaryForm kBinaryForms[] = {
    {"ADD", "TO", kAdd},   {"SUB", "FROM", kSub},   {"MOD", "BY", kMod},   {"DIV", "BY", kDiv},
    {"MUL", "WITH", kMul}, {"NAND", "WITH", kNand}, {"COPY", "TO", kCopy},
};

}  // namespace

bool Interpreter::parseArithmetic() {
    for (const BinaryForm& form : kBinaryForms) {
        auto readOperands = [this, &form](Instruction& instruction) {
            return parseOperand(instruction.first) && matchKeyword(form.joiner) &&
                   parseOperand(instruction.second);
        };
        if (parseForm(*this, form.keyword, form.type, readOperands)) return true;
    }
    return false;
}

// READ and WRITE name their data kind, CHAR or INTEGER, before the operand.
bool Interpreter::parseInputOutput() {
    auto readKindAndOperand = [this](Instruction& transfer) {
        if (matchKeyword("CHAR")) {
            transfer.third.value = kCharData;
        } else if (matchKeyword("INTEGER")) {
            transfer.third.value = kIntegerData;
        } else {
            return false;
        }
        return parseOperand(transfer.first);
    };
    return parseForm(*this, "READ", kRead, readKindAndOperand) ||
           parseForm(*this, "WRITE", kWrite, readKindAndOperand);
}

// The declared name is a bare identifier, not an operand: no CELL, no
// INDIRECT, and it may begin with a digit.
bool Interpreter::parseDeclaration() {
    return parseForm(*this, "DECLARE", kDeclaration, [this](Instruction& declaration) {
        return parseOperand(declaration.first) && matchKeyword("AS") &&
               parseIdentifier(declaration.second.text);
    });
}
