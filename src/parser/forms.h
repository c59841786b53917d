#pragma once

#include <cstdint>

#include "interp/instruction.h"
#include "lang/instruction_type.h"
#include "parser/parse_observer.h"
#include "state/interpreter.h"

// The pieces every instruction form is made of.
namespace forms {

// One attempt at a form, begun at `start`, whose leading keyword has been
// read. The instruction exists now and sits in the target list, so that its
// bodies can be parsed into its own operands; if the rest does not follow,
// it is destroyed with everything built into it and the cursor goes back to
// the form's start.
template <typename ReadRest>
bool parseForm(Interpreter& parser, const Form& form, char* start, ReadRest readRest) {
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

// The rest of the form of each family, from the row its first word picked,
// once that word has been read; the form began at `start`.
bool parseJump(Interpreter& parser, const Form& form, char* start);
bool parseControl(Interpreter& parser, const Form& form, char* start);
bool parseBinary(Interpreter& parser, const Form& form, char* start);
bool parseTransfer(Interpreter& parser, const Form& form, char* start);
bool parseDeclaration(Interpreter& parser, const Form& form, char* start);

}  // namespace forms
