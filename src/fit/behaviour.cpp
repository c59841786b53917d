// Each conditional and loop is read as one of four shapes:
//   G[c][d]{s}  s runs when c holds and then d holds (d is tested only then)
//   E[c]{s}{t}  s when c holds, else t
//   W[c][d]{s}  while c holds and then d holds, s
//   D{s}[c]     s, then again while c holds
// and a condition as [left relation right] with a plain operand x read as
// x <> 0, T or F when both sides are numbers.
#include "fit/behaviour.h"

#include "fit/forms_of.h"

#include <vector>

#include "app/instruction_type.h"
#include "interp/instruction.h"

namespace {

bool holds(int32_t left, int relation, int32_t right) {
    switch (relation) {
        case kGreater:
            return left > right;
        case kLess:
            return left < right;
        case kEqual:
            return left == right;
        case kNotEqual:
            return left != right;
        case kLessOrEqual:
            return left <= right;
        case kGreaterOrEqual:
            return left >= right;
        default:
            return false;
    }
}

// Texts are written in hexadecimal, so that no text can look like the
// brackets and braces of the shapes around it.
std::string hexOf(const char* text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    if (text == nullptr) return hex;
    for (; *text != '\0'; ++text) {
        auto byte = static_cast<unsigned char>(*text);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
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
    std::string operand(const Operand& operand) {
        std::string text = std::to_string(operand.kind) + ":";
        if (operand.kind == kName || operand.kind == kNameIndirect) {
            return text + hexOf(spelling(operand.text.text()).c_str());
        }
        text += std::to_string(operand.value);
        const char* literal = operand.text.text();
        if (literal != nullptr && *literal != '\0') text += ":" + hexOf(literal);
        return text;
    }

    std::string condition(const Operand& condition, bool negated = false) {
        bool twoParts = condition.count == 2;
        const Operand& left = twoParts ? *static_cast<const Operand*>(condition.head) : condition;
        int relation = twoParts ? condition.value : kNotEqual;
        if (negated) relation = forms_of::complementOf(relation);
        if (relation == 0) return negated ? "T" : "F";
        if (!twoParts) {
            if (left.kind == kLiteral) return holds(left.value, relation, 0) ? "T" : "F";
            return "[" + operand(left) + "~" + std::to_string(relation) + "~0:0]";
        }
        const Operand& right = *static_cast<const Operand*>(condition.tail);
        if (left.kind == kLiteral && right.kind == kLiteral) {
            return holds(left.value, relation, right.value) ? "T" : "F";
        }
        return "[" + operand(left) + "~" + std::to_string(relation) + "~" + operand(right) + "]";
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
            return "E" + condition(instruction.first, true) + "{" + otherwise + "}{" + then + "}";
        }
        return "E" + test + "{" + then + "}{" + otherwise + "}";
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
        std::string text = std::to_string(instruction.type) + "(";
        switch (instruction.type) {
            case kStop:
            case kReturn:
                return "end";
            case kGoto:
            case kGosub:
                return text + operand(instruction.second) + ")";
            case kRead:
            case kWrite:
                return text + operand(instruction.first) +
                       (instruction.third.value == kCharData ? ",c)" : ",i)");
            case kDeclaration:
                return text + operand(instruction.first) + "," +
                       hexOf(spelling(instruction.second.text.text()).c_str()) + ")";
            default:
                return text + operand(instruction.first) + "," + operand(instruction.second) + ")";
        }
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
