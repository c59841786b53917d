#pragma once

#include <cstdint>

#include "interp/instruction.h"
#include "lang/instruction_type.h"
#include "parser/parse_observer.h"
#include "state/interpreter.h"

// The pieces every instruction form is made of.
namespace forms {

// One attempt at a form. Once the leading keyword has matched, the
// instruction exists and sits in the target list, so that its bodies can be
// parsed into its own operands; if the rest does not follow, it is destroyed
// with everything built into it and the cursor goes back to the form's start.
template <typename ReadRest>
bool parseForm(Interpreter& parser, const Form& form, ReadRest readRest) {
    char* start = parser.cursor;
    if (!parser.matchKeyword(form.keyword)) return false;
    auto* instruction = new Instruction(form.type);
    if (parser.observer != nullptr) parser.observer->instructionBuilt(*instruction, start);
    // Not a leak: the instruction linked itself into the target list when it
    // was built, and that list owns it.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    if (readRest(*instruction)) return true;
    delete instruction;
    parser.cursor = start;
    return false;
}

// Reads one nested instruction into a body operand, as long as the nesting
// stays within its bound; past it the line fails with a message.
bool parseBody(Interpreter& parser, Operand& body);

// The form of each family, from the row its first word picked.
bool parseJump(Interpreter& parser, const Form& form);
bool parseControl(Interpreter& parser, const Form& form);
bool parseBinary(Interpreter& parser, const Form& form);
bool parseTransfer(Interpreter& parser, const Form& form);
bool parseDeclaration(Interpreter& parser, const Form& form);

}  // namespace forms
