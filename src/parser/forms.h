#pragma once

#include <cstdint>
#include <span>

#include "interp/instruction.h"
#include "parser/parse_observer.h"
#include "state/interpreter.h"

// The pieces every instruction form is made of.
namespace forms {

// One attempt at a form. Once the leading keyword has matched, the
// instruction exists and sits in the target list, so that its bodies can be
// parsed into its own operands; if the rest does not follow, it is destroyed
// with everything built into it and the cursor goes back to the form's start.
template <typename ReadRest>
bool parseForm(Interpreter& parser, const char* keyword, int32_t type, ReadRest readRest) {
    char* start = parser.cursor;
    if (!parser.matchKeyword(keyword)) return false;
    auto* instruction = new Instruction(type);
    if (parser.observer != nullptr) parser.observer->instructionBuilt(*instruction, start);
    // Not a leak: the instruction linked itself into the target list when it
    // was built, and that list owns it.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    if (readRest(*instruction)) return true;
    delete instruction;
    parser.cursor = start;
    return false;
}

// A keyword that continues a form and the final type it selects.
struct Continuation {
    const char* keyword;
    int32_t type;
};

// Tries the keywords in order; the first that matches sets the type.
bool matchContinuation(Interpreter& parser, Instruction& instruction,
                       std::span<const Continuation> continuations);

// Reads one nested instruction into a body operand, as long as the nesting
// stays within its bound; past it the line fails with a message.
bool parseBody(Interpreter& parser, Operand& body);

}  // namespace forms
