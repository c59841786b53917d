// The forms that work on data: arithmetic and copying, input and output, and
// declarations. Any operand may stand in any position; whether a position
// needs a cell is found out when the instruction runs.
#include "interp/instruction.h"
#include "parser/forms.h"
#include "state/interpreter.h"

// "keyword a joiner b": the source operand, then the target.
bool forms::parseBinary(Interpreter& parser, const Form& form, char* start) {
    return parseForm(parser, form, start, [&](Instruction& instruction) {
        return parser.parseOperand(instruction.source()) && parser.matchKeyword(form.joiner) &&
               parser.parseOperand(instruction.target());
    });
}

// READ and WRITE name their data kind, CHAR or INTEGER, before the operand.
bool forms::parseTransfer(Interpreter& parser, const Form& form, char* start) {
    return parseForm(parser, form, start, [&parser](Instruction& transfer) {
        if (parser.matchKeyword("CHAR")) {
            transfer.dataKind() = kCharData;
        } else if (parser.matchKeyword("INTEGER")) {
            transfer.dataKind() = kIntegerData;
        } else {
            return false;
        }
        return parser.parseOperand(transfer.transferred());
    });
}

// The declared name is a bare identifier, not an operand: no CELL, no
// INDIRECT, and it may begin with a digit.
bool forms::parseDeclaration(Interpreter& parser, const Form& form, char* start) {
    return parseForm(parser, form, start, [&](Instruction& declaration) {
        return parser.parseOperand(declaration.source()) && parser.matchKeyword(form.joiner) &&
               parser.parseIdentifier(declaration.declaredName().text);
    });
}
