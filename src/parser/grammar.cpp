// One instruction with its optional line label, and the day's test of every
// instruction built. Bodies are parsed by calling back in here, so the test
// reaches the innermost instructions first and the enclosing one last.
#include <array>

#include "state/interpreter.h"
#include "core/console.h"
#include "core/stack_guard.h"
#include "interp/instruction.h"
#include "lang/char_class.h"
#include "parser/forms.h"
#include "parser/parse_observer.h"
#include "lang/messages.h"
#include "state/interpreter.h"

namespace {

// Deeper nesting than this is not a program anyone writes; the bound keeps
// the recursion, and the destruction of what it built, within the stack.
constexpr int32_t kMaxBodyDepth = 10000;

// The first row whose keyword begins with each byte, so that the rows
// before it are passed over; past the last row for a byte that begins none.
constexpr auto kFirstRowOf = [] {
    std::array<uint8_t, 256> rows{};
    rows.fill(kInstructionTypeCount);
    for (int32_t type = kInstructionTypeCount - 1; type >= 0; --type) {
        rows[static_cast<uint8_t>(kForms[type].keyword[0])] = static_cast<uint8_t>(type);
    }
    return rows;
}();

// The parts that follow a form's keyword, as its family writes them.
bool parseRestOfFamily(Interpreter& parser, const Form& form) {
    switch (form.family) {
        case Family::None:  // code 0, whose keyword is empty: a line's end
            return false;
        case Family::End:
        case Family::Jump:
            return forms::parseJump(parser, form);
        case Family::Arithmetic:
        case Family::Copy:
            return forms::parseBinary(parser, form);
        case Family::Transfer:
            return forms::parseTransfer(parser, form);
        case Family::Declaration:
            return forms::parseDeclaration(parser, form);
        default:
            return forms::parseControl(parser, form);
    }
}

// Whether the text starts with the keyword as a whole word.
bool startsWithKeyword(const char* text, const char* keyword) {
    for (; *keyword != '\0'; ++keyword, ++text) {
        if (*text != *keyword) return false;
    }
    return !char_class::isIdentifierChar(*text);
}

}  // namespace

namespace forms {

// A failing body fails every form around it, and no form is ever retried
// from the same place, so the message is printed once for the line.
bool parseBody(Interpreter& parser, Operand& body) {
    if (parser.parseDepth >= kMaxBodyDepth || !stack_guard::hasRoom()) {
        console::writeText(messages::kBodiesTooDeep);
        return false;
    }
    ++parser.parseDepth;
    bool parsed = parser.parseInstruction(&body) != nullptr;
    --parser.parseDepth;
    return parsed;
}

}  // namespace forms

// On failure the list and the cursor are as they were; only a line label
// that was read keeps its effect on the line number.
Instruction* Interpreter::parseInstruction(NodeList* list) {
    char* start = cursor;
    targetList = list;
    parseLineLabel();
    if (!parseFormOfFirstWord()) {
        cursor = start;
        return nullptr;
    }
    // Bodies point the target list at their own lists and leave it there,
    // so the new instruction is taken from the list of this call.
    auto* instruction = static_cast<Instruction*>(list->tail);
    if (observer != nullptr) observer->instructionRead(instruction, start, cursor);
    if (rules.allows(instruction->type)) return instruction;
    console::print(messages::kNotAllowedToday, instructionTypeName(instruction->type));
    delete instruction;
    cursor = start;
    return nullptr;
}

// Every form begins with a keyword of its own, and a keyword matches only
// as a whole word, so the word at the cursor picks the one form that can
// match there: that of the first row written with it. Trying the forms in
// turn, each turning the line down, cost more than parsing the one form.
bool Interpreter::parseFormOfFirstWord() {
    const char* word = cursor;
    while (char_class::isBlank(*word)) ++word;
    for (int32_t type = kFirstRowOf[static_cast<uint8_t>(*word)]; type < kInstructionTypeCount;
         ++type) {
        const Form& form = kForms[type];
        if (form.keyword[0] == *word && startsWithKeyword(word, form.keyword)) {
            return parseRestOfFamily(*this, form);
        }
    }
    return false;
}

// The label takes effect at once and stays, even when the rest of the line
// then fails to parse.
bool Interpreter::parseLineLabel() {
    char* start = cursor;
    int32_t number = 0;
    if (matchKeyword("LINE") && parseNumber(number) && matchKeyword(":")) {
        lineNumber = number;
        return true;
    }
    cursor = start;
    return false;
}
