// Each conditional and loop is read as one of four shapes:
//   G[c][d]{s}  s runs when c holds and then d holds (d is tested only then)
//   E[c]{s}{t}  s when c holds, else t
//   W[c][d]{s}  while c holds and then d holds, s
//   D{s}[c]     s, then again while c holds
// and a condition as [left relation right] with a plain operand x read as
// x <> 0, T or F when both sides are numbers.
#include "fit/behaviour.h"

#include "fit/forms_of.h"

#include <charconv>
#include <vector>

#include "interp/instruction.h"
#include "lang/instruction_type.h"

namespace {

// Texts are written in hexadecimal, so that no text can look like the
// brackets and braces of the shapes around it.
void appendHex(std::string& into, const char* text) {
    static const char kDigits[] = "0123456789abcdef";
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) {
        auto byte = static_cast<unsigned char>(*text);
        into += kDigits[byte >> 4];
        into += kDigits[byte & 15];
    }
}

void appendNumber(std::string& into, long number) {
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, number);
    into.append(digits, written.ptr);
}

class Reader {
public:
    explicit Reader(const NameSpelling& spelling) : spelling(spelling) {}

    std::string instruction(const Instruction& instruction) {
        switch (instruction.type) {
            case kIfThen:
                return guard({condition(instruction.first)}, body(instruction.second));
            case kIfThenUnless:
                return guard({condition(instruction.first), condition(instruction.third, true)},
                             body(instruction.second));
            case kIfThenProvided:
                return guard({condition(instruction.first), condition(instruction.third)},
                             body(instruction.second));
            case kIfThenElse:
                return choice(instruction);
            case kWhileDo:
                return loop({condition(instruction.first)}, body(instruction.second));
            case kWhileDoUnless:
                return loop({condition(instruction.first), condition(instruction.third, true)},
                            body(instruction.second));
            case kWhileDoProvided:
                return loop({condition(instruction.first), condition(instruction.third)},
                            body(instruction.second));
            case kUnlessDo:
            case kUntilDo:
            case kRepeatUnless:
            case kDoUnless:
                return loop({condition(instruction.first, true)}, body(instruction.second));
            case kDoWhile:
                return after(body(instruction.second), condition(instruction.first));
            case kDoUntil:
            case kRepeatUntil:
                return after(body(instruction.second), condition(instruction.first, true));
            default:
                return plain(instruction);
        }
    }

private:
    // Each reading is written into one string, which seldom outgrows its
    // first block: the fit reads every changed line twice.
    void appendOperand(std::string& into, const Operand& operand) {
        appendNumber(into, operand.kind);
        into += ':';
        if (operand.kind == kName || operand.kind == kNameIndirect) {
            appendHex(into, spelling(operand.text.text()).c_str());
            return;
        }
        appendNumber(into, operand.value);
        const char* literal = operand.text.text();
        if (literal != nullptr && *literal != '\0') {
            into += ':';
            appendHex(into, literal);
        }
    }

    std::string condition(const Operand& condition, bool negated = false) {
        bool twoParts = condition.count == 2;
        const Operand& left = twoParts ? *static_cast<const Operand*>(condition.head) : condition;
        int relation = twoParts ? condition.value : kNotEqual;
        if (negated) relation = forms_of::complementOf(relation);
        if (relation == 0) return negated ? "T" : "F";
        if (!twoParts && left.kind == kLiteral)
            return relationHolds(left.value, relation, 0) ? "T" : "F";
        const Operand* right = twoParts ? static_cast<const Operand*>(condition.tail) : nullptr;
        if (right != nullptr && left.kind == kLiteral && right->kind == kLiteral) {
            return relationHolds(left.value, relation, right->value) ? "T" : "F";
        }
        std::string text;
        text.reserve(64);
        text += '[';
        appendOperand(text, left);
        text += '~';
        appendNumber(text, relation);
        text += '~';
        if (right != nullptr) {
            appendOperand(text, *right);
        } else {
            text += "0:0";
        }
        text += ']';
        return text;
    }

    std::string body(const Operand& holder) {
        const Instruction* nested = Instruction::bodyOf(holder);
        if (nested == nullptr) return "?";
        if (nested->type == kStop || nested->type == kReturn) return "nop";
        return instruction(*nested);
    }

    std::string guard(const std::vector<std::string>& conditions, const std::string& body) {
        std::string tests;
        int count = 0;
        for (const std::string& test : conditions) {
            if (test == "F") return "nop";
            if (test == "T") continue;
            tests += test;
            ++count;
        }
        if (body == "nop") return "nop";
        if (count == 0) return body;
        if (body[0] == 'G') return "G" + tests + body.substr(1);
        // IF c THEN DO s WHILE c tests c before every pass, as WHILE c DO s.
        std::string closing = "}" + tests;
        bool loopAfter = count == 1 && body.size() > closing.size() + 2 &&
                         body.compare(0, 2, "D{") == 0 &&
                         body.compare(body.size() - closing.size(), closing.size(), closing) == 0;
        if (loopAfter)
            return "W" + tests + "{" + body.substr(2, body.size() - 2 - closing.size()) + "}";
        return "G" + tests + "{" + body + "}";
    }

    std::string choice(const Instruction& instruction) {
        std::string test = condition(instruction.first);
        std::string then = body(instruction.second);
        std::string otherwise = body(instruction.third);
        if (test == "T") return then;
        if (test == "F") return otherwise;
        if (otherwise == "nop") return guard({test}, then);
        if (then == "nop") return guard({condition(instruction.first, true)}, otherwise);
        // Of a relation and its complement, the lower code is the one read.
        bool twoParts = instruction.first.count == 2;
        int relation = twoParts ? instruction.first.value : kNotEqual;
        if (relation > forms_of::complementOf(relation)) {
            return either(condition(instruction.first, true), otherwise, then);
        }
        return either(test, then, otherwise);
    }

    // E[c]{s}{t}, built by appending: GCC 12 warns wrongly about the
    // temporaries of a chain of + here.
    static std::string either(const std::string& test, const std::string& then,
                              const std::string& otherwise) {
        std::string shape = "E";
        shape.append(test).append("{").append(then).append("}{").append(otherwise).append("}");
        return shape;
    }

    std::string loop(const std::vector<std::string>& conditions, const std::string& body) {
        std::string tests;
        for (const std::string& test : conditions) {
            if (test == "F") return "nop";
            if (test != "T") tests += test;
        }
        return "W" + tests + "{" + body + "}";
    }

    std::string after(const std::string& body, const std::string& test) {
        return "D{" + body + "}" + test;
    }

    std::string plain(const Instruction& instruction) {
        if (instruction.type == kStop || instruction.type == kReturn) return "end";
        std::string text;
        text.reserve(64);
        appendNumber(text, instruction.type);
        text += '(';
        switch (instruction.type) {
            case kGoto:
            case kGosub:
                appendOperand(text, instruction.second);
                break;
            case kRead:
            case kWrite:
                appendOperand(text, instruction.first);
                text += instruction.third.value == kCharData ? ",c" : ",i";
                break;
            case kDeclaration:
                appendOperand(text, instruction.first);
                text += ',';
                appendHex(text, spelling(instruction.second.text.text()).c_str());
                break;
            default:
                appendOperand(text, instruction.first);
                text += ',';
                appendOperand(text, instruction.second);
                break;
        }
        text += ')';
        return text;
    }

    const NameSpelling& spelling;
};

}  // namespace

std::string behaviourOf(const Instruction& instruction, const NameSpelling& spelling) {
    Reader reader(spelling);
    // A conditional or loop answers true at the top level whatever its body
    // does, which a bare body of the same meaning may not.
    std::string kind = forms_of::isConditionalOrLoop(instruction.type) ? "c" : "p";
    return std::to_string(instruction.line) + "|" + kind + reader.instruction(instruction);
}
