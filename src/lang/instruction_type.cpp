/*
 * Turns an instruction's type code into its name by indexing a fixed table, with a code outside
 * the table getting the name of kInvalid.
 */
#include "lang/instruction_type.h"

namespace {

// Indexed by type code, so the order must follow the codes; too few names would leave null
// pointers at the end.
const char* const kTypeNames[kInstructionTypeCount] = {
    "INVALID",
    "GOTO",
    "GOSUB",
    "STOP",
    "RETURN",
    "ADD",
    "SUB",
    "MUL",
    "DIV",
    "MOD",
    "IF-THEN",
    "IF-THEN-ELSE",
    "IF-THEN-UNLESS",
    "IF-THEN-PROVIDED",
    "COPY",
    "WRITE",
    "READ",
    "DECLARATION",
    "WHILE-DO",
    "WHILE-DO-UNLESS",
    "WHILE-DO-PROVIDED",
    "UNLESS-DO",
    "REPEAT-UNTIL",
    "REPEAT-UNLESS",
    "DO-WHILE",
    "DO-UNTIL",
    "DO-UNLESS",
    "UNTIL-DO",
    "NAND",
};

}  // namespace

const char* instructionTypeName(int32_t type) {
    if (type < 0 || type >= kInstructionTypeCount) return kTypeNames[kInvalid];
    return kTypeNames[type];
}
