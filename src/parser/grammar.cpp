// One instruction with its optional line label, and the day's test of every
// instruction built. Bodies are parsed by calling back in here, so the test
// reaches the innermost instructions first and the enclosing one last.
#include "core/console.h"
#include "core/stack_guard.h"
#include "interp/instruction.h"
#include "lang/char_class.h"
#include "parser/forms.h"
#include "parser/parse_observer.h"
#include "state/interpreter.h"

namespace {

// Deeper nesting than this is not a program anyone writes; the bound keeps
// the recursion, and the destruction of what it built, within the stack.
constexpr int32_t kMaxBodyDepth = 10000;

// Every form begins with a keyword of its own, and a keyword matches only
// as a whole word, so the word at the cursor picks the one family that can
// match there. Trying the families in turn, each turning the line down form
// by form, cost more than parsing the form that matched.
struct FormStart {
    const char* keyword;
    bool (Interpreter::*family)();
};

constexpr FormStart kFormStarts[] = {
    {"ADD", &Interpreter::parseArithmetic},    {"SUB", &Interpreter::parseArithmetic},
    {"MOD", &Interpreter::parseArithmetic},    {"DIV", &Interpreter::parseArithmetic},
    {"MUL", &Interpreter::parseArithmetic},    {"NAND", &Interpreter::parseArithmetic},
    {"COPY", &Interpreter::parseArithmetic},   {"STOP", &Interpreter::parseJump},
    {"RETURN", &Interpreter::parseJump},       {"GOTO", &Interpreter::parseJump},
    {"GOSUB", &Interpreter::parseJump},        {"IF", &Interpreter::parseIf},
    {"WHILE", &Interpreter::parseLoop},        {"DO", &Interpreter::parseLoop},
    {"REPEAT", &Interpreter::parseLoop},       {"UNTIL", &Interpreter::parseLoop},
    {"UNLESS", &Interpreter::parseLoop},       {"READ", &Interpreter::parseInputOutput},
    {"WRITE", &Interpreter::parseInputOutput}, {"DECLARE", &Interpreter::parseDeclaration},
};

// Whether the text starts with the keyword as a whole word.
bool startsWithKeyword(const char* text, const char* keyword) {
    for (; *keyword != '\0'; ++keyword, ++text) {
        if (*text != *keyword) return false;
    }
    return !char_class::isIdentifierChar(*text);
}

}  // namespace

namespace forms {

bool matchContinuation(Interpreter& parser, Instruction& instruction,
                       std::span<const Continuation> continuations) {
    for (const Continuation& continuation : continuations) {
        if (parser.matchKeyword(continuation.keyword)) {
            instruction.type = continuation.type;
            return true;
        }
    }
    return false;
}

// A failing body fails every form around it, and no form is ever retried
// from the same place, so the message is printed once for the line.
bool parseBody(Interpreter& parser, Operand& body) {
    if (parser.parseDepth >= kMaxBodyDepth || !stack_guard::hasRoom()) {
        console::writeText("ERROR, instructions are nested too deeply.");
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
    console::print("ERROR, instructions of type %s are not allowed today.",
                   instructionTypeName(instruction->type));
    delete instruction;
    cursor = start;
    return nullptr;
}

bool Interpreter::parseFormOfFirstWord() {
    const char* word = cursor;
    while (char_class::isBlank(*word)) ++word;
    for (const FormStart& form : kFormStarts) {
        if (form.keyword[0] == *word && startsWithKeyword(word, form.keyword)) {
            return (this->*form.family)();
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
