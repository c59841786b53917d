// One instruction with its optional line label, and the day's test of every
// instruction built. Bodies are parsed by calling back in here, so the test
// reaches the innermost instructions first and the enclosing one last.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/console.h"
#include "core/stack_guard.h"
#include "interp/instruction.h"
#include "lang/char_class.h"
#include "lang/messages.h"
#include "parser/forms.h"
#include "parser/parse_observer.h"
#include "state/interpreter.h"

namespace {

// Deeper nesting than this is not a program anyone writes; the bound keeps
// the recursion, and the destruction of what it built, within the stack.
constexpr int32_t kMaxBodyDepth = 10000;

// The parts that follow a form's keyword, as its family writes them; the
// form began at `start`.
bool parseRestOfFamily(Interpreter& parser, const Form& form, char* start) {
    switch (form.family) {
        case Family::None:  // code 0, whose keyword is empty: a line's end
            return false;
        case Family::End:
        case Family::Jump:
            return forms::parseJump(parser, form, start);
        case Family::Arithmetic:
        case Family::Copy:
            return forms::parseBinary(parser, form, start);
        case Family::Transfer:
            return forms::parseTransfer(parser, form, start);
        case Family::Declaration:
            return forms::parseDeclaration(parser, form, start);
        default:
            return forms::parseControl(parser, form, start);
    }
}

// The length of the keyword the text starts with as a whole word, or 0.
size_t keywordAt(const char* text, const char* keyword) {
    const char* at = text;
    for (; *keyword != '\0'; ++keyword, ++at) {
        if (*at != *keyword) return 0;
    }
    return char_class::isIdentifierChar(*at) ? 0 : static_cast<size_t>(at - text);
}

constexpr bool sameWord(const char* one, const char* other) {
    for (; *one != '\0' && *one == *other; ++one, ++other) {
    }
    return *one == *other;
}

// The first row of each keyword, by the keyword's first character: the
// word at the cursor picks among at most these few.
struct Beginnings {
    uint8_t rows[kInstructionTypeCount];
    uint8_t count;
};

constexpr std::array<Beginnings, 256> kBeginningsByFirstCharacter = [] {
    std::array<Beginnings, 256> beginnings{};
    for (int row = 0; row < kInstructionTypeCount; ++row) {
        const char* keyword = kForms[row].keyword;
        bool first = true;
        for (int earlier = 0; earlier < row; ++earlier) {
            if (sameWord(kForms[earlier].keyword, keyword)) first = false;
        }
        if (keyword[0] == '\0' || !first) continue;
        Beginnings& of = beginnings[static_cast<unsigned char>(keyword[0])];
        of.rows[of.count++] = static_cast<uint8_t>(row);
    }
    return beginnings;
}();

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
    char* start = cursor;
    char* word = cursor;
    while (char_class::isBlank(*word)) ++word;
    const Beginnings& candidates = kBeginningsByFirstCharacter[static_cast<unsigned char>(*word)];
    for (uint8_t index = 0; index < candidates.count; ++index) {
        const Form& form = kForms[candidates.rows[index]];
        if (size_t length = keywordAt(word, form.keyword)) {
            takeKeyword(word + length);
            return parseRestOfFamily(*this, form, start);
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
