/*
 * Holds the line that the parser tests work on and turns parsed trees into short strings. setLine
 * stores the text twice, once for the parser to work on and once for comparison, and points the
 * interpreter's cursor into the working copy; the cursor helpers are meaningful only after that.
 * Rendering starts at an instruction and recurses through its operands into the bodies they hold,
 * and the owner check walks the same tree.
 */
#include "parser/parse_support.h"

#include "core/stack_guard.h"
#include "interp/instruction.h"
#include "interp/operand.h"
#include "state/interpreter.h"

namespace parse_support {

namespace {

// Never handed to the parser, so a byte changed in the other copy can be detected.
std::string original;
// Lives at file level because the interpreter's cursor points into it long after setLine has
// returned.
std::string line;

const char* relationSymbol(int32_t code) {
    switch (code) {
        case kGreater:
            return ">";
        case kLess:
            return "<";
        case kEqual:
            return "=";
        case kNotEqual:
            return "<>";
        case kLessOrEqual:
            return "<=";
        case kGreaterOrEqual:
            return ">=";
        default:
            return "?";
    }
}

std::string quoted(const char* text) { return "\"" + std::string(text) + "\""; }

// Kind first; any field that the kind does not explain is shown behind it.
std::string renderPlain(const Operand& operand) {
    const char* text = operand.text.text();
    std::string number = "#" + std::to_string(operand.value);
    switch (operand.kind) {
        case kLiteral:
            if (text == nullptr) return number;
            // A plain string has value 0 and shows only its quotes. A string with value 5 would
            // show as #5"ab", so a stray number makes the comparison fail.
            return (operand.value == 0 ? "" : number) + quoted(text);
        case kCell:
        case kCellIndirect: {
            std::string cell = "@" + std::to_string(operand.value);
            if (operand.kind == kCellIndirect) cell += "!";
            return text == nullptr ? cell : cell + quoted(text);
        }
        case kName:
        case kNameIndirect: {
            std::string name = "$" + std::string(text == nullptr ? "" : text);
            if (operand.kind == kNameIndirect) name += "!";
            return operand.value == 0 ? name : name + number;
        }
        default:
            // An unknown kind gives a string that matches no expected shape, so a test fails with
            // the number visible.
            return "kind" + std::to_string(operand.kind);
    }
}

// Needs a list of exactly two operands, which render checks first. The relation comes from the
// value of the condition itself.
std::string renderCondition(const Operand& condition) {
    const auto& left = static_cast<const Operand&>(*condition.head);
    const auto& right = static_cast<const Operand&>(*condition.tail);
    std::string relation = relationSymbol(condition.value);
    return "(" + render(left) + " " + relation + " " + render(right) + ")";
}

std::string renderBody(const Operand& body) {
    std::string rendered = "{";
    // Walks the whole list, although a body should hold one instruction, so that a surplus one
    // shows up behind a semicolon.
    for (const ListNode* node = body.head; node != nullptr; node = node->next) {
        if (node != body.head) rendered += "; ";
        rendered += render(static_cast<const Instruction&>(*node));
    }
    return rendered + "}";
}

// An operand as the instruction was built with it; a literal 0 looks alike.
bool looksUntouched(const Operand& operand) {
    return operand.kind == kLiteral && operand.value == 0 && operand.text.text() == nullptr &&
           operand.head == nullptr;
}

bool isBody(const Operand& operand) {
    // A dynamic_cast of a null head gives null, so an empty operand is no body. A relation is told
    // apart by its head, which is an operand.
    return dynamic_cast<const Instruction*>(operand.head) != nullptr;
}

bool bodyOwnersAreConsistent(const Operand& operand) {
    if (!isBody(operand)) return true;
    const auto* inner = static_cast<const Instruction*>(operand.head);
    // Evaluated left to right: the count and the direct owner come first, and only then are the
    // bodies further down visited.
    return operand.count == 1 && inner->owner == &operand && ownersAreConsistent(*inner);
}

}  // namespace

void setLine(const std::string& text) {
    original = text;
    line = text;
    // Must follow the assignment, which may move the string's buffer and leave an earlier cursor
    // dangling.
    interpreter.cursor = line.data();
}

long cursorOffset() { return static_cast<long>(interpreter.cursor - line.data()); }

std::string restOfLine() { return std::string(interpreter.cursor); }

bool lineUnchanged() { return line == original; }

Instruction* parseLineText(const std::string& text) {
    setLine(text);
    // Each line starts at depth 0, whatever an earlier parse left behind.
    interpreter.parseDepth = 0;
    return interpreter.parseInstruction(&interpreter.program);
}

// The order of the tests matters: a null head must be ruled out before the list is looked at, and
// a body before a relation. A list of another length is reported by its count.
std::string render(const Operand& operand) {
    if (operand.head == nullptr) return renderPlain(operand);
    if (isBody(operand)) return renderBody(operand);
    if (operand.count == 2) return renderCondition(operand);
    return "elements" + std::to_string(operand.count);
}

std::string render(const Instruction& instruction) {
    const Operand* operands[] = {&instruction.first, &instruction.second, &instruction.third};
    // Cuts trailing untouched operands but keeps gaps: GOTO 10 leaves the first and third
    // untouched, so used drops to 2 and the result is GOTO _ #10. A literal 0 is treated the same
    // way, so ADD 0 TO CELL 5 renders as ADD _ @5.
    int used = 3;
    while (used > 0 && looksUntouched(*operands[used - 1])) --used;
    std::string rendered = instructionTypeName(instruction.type);
    for (int slot = 0; slot < used; ++slot) {
        rendered += " " + (looksUntouched(*operands[slot]) ? "_" : render(*operands[slot]));
    }
    return rendered;
}

bool ownersAreConsistent(const Instruction& instruction) {
    return bodyOwnersAreConsistent(instruction.first) &&
           bodyOwnersAreConsistent(instruction.second) &&
           bodyOwnersAreConsistent(instruction.third);
}

void onLargeStack(const std::function<void()>& work) {
    // A non-const copy is needed because its address is passed as void*. The lambda captures
    // nothing and so converts to a plain function pointer; it casts the pointer back and calls the
    // work.
    std::function<void()> task = work;
    auto trampoline = [](void* raw) { (*static_cast<std::function<void()>*>(raw))(); };
    stack_guard::runOnLargeStack(trampoline, &task);
}

}  // namespace parse_support
