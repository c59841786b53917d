// Each conditional and loop is read as one of four shapes:
//   G[c][d]{s}  s runs when c holds and then d holds (d is tested only then)
//   E[c]{s}{t}  s when c holds, else t
//   W[c][d]{s}  while c holds and then d holds, s
//   D{s}[c]     s, then again while c holds
// and a condition as [left relation right] with a plain operand x read as
// x <> 0, T or F when both sides are numbers.
#include "fit/behaviour.h"

#include <charconv>
#include <vector>

#include "interp/instruction.h"
#include "lang/instruction_type.h"
#include "lang/relations.h"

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

    // A condition that lets the body run when it fails is read negated.
    std::string instruction(const Instruction& instruction) {
        const Form& form = formOf(instruction.type);
        if (!form.isControl()) return plain(instruction);
        if (form.hasElseBody()) return choice(instruction);
        std::vector<std::string> tests = {
            condition(instruction.condition(), form.conditionSense == Sense::Fails)};
        if (form.hasSecondCondition()) {
            tests.push_back(
                condition(instruction.secondCondition(), form.secondSense == Sense::Fails));
        }
        switch (form.family) {
            case Family::Guard:
                return guard(tests, body(instruction.body()));
            case Family::TestFirst:
                return loop(tests, body(instruction.body()));
            default:
                return after(body(instruction.body()), tests);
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
        if (negated) relation = complementOf(relation);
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

    std::string body(const Instruction* nested) {
        if (nested == nullptr) return "?";
        if (formOf(nested->type).family == Family::End) return "nop";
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
        // IF c THEN DO s WHILE c tests c before every pass, as WHILE c DO s;
        // so does the last test of a guard that tests more than once.
        std::string last = lastTest(conditions);
        std::string closing = "}" + last;
        bool loopAfter = body.size() > closing.size() + 2 && body.compare(0, 2, "D{") == 0 &&
                         body.compare(body.size() - closing.size(), closing.size(), closing) == 0;
        if (!loopAfter) return "G" + tests + "{" + body + "}";
        std::string loop =
            "W" + last + "{" + body.substr(2, body.size() - 2 - closing.size()) + "}";
        if (count == 1) return loop;
        return "G" + tests.substr(0, tests.size() - last.size()) + "{" + loop + "}";
    }

    // The last test that is not a number's.
    static std::string lastTest(const std::vector<std::string>& conditions) {
        for (auto test = conditions.rbegin(); test != conditions.rend(); ++test) {
            if (*test != "T") return *test;
        }
        return "";
    }

    std::string choice(const Instruction& instruction) {
        const Operand& tested = instruction.condition();
        std::string test = condition(tested);
        std::string then = body(instruction.body());
        std::string otherwise = body(instruction.elseBody());
        if (test == "T") return then;
        if (test == "F") return otherwise;
        if (otherwise == "nop") return guard({test}, then);
        if (then == "nop") return guard({condition(tested, true)}, otherwise);
        // Of a relation and its complement, the lower code is the one read.
        int relation = tested.count == 2 ? tested.value : kNotEqual;
        if (relation > complementOf(relation)) {
            return either(condition(tested, true), otherwise, then);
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

    // A body run first and again while a number holds runs for ever, as a
    // loop that tests it first; while a number fails, once.
    std::string after(const std::string& body, const std::vector<std::string>& tests) {
        std::string shape = "D{" + body + "}";
        for (const std::string& test : tests) {
            if (test == "T") return "W{" + body + "}";
            if (test == "F") return body;
            shape += test;
        }
        return shape;
    }

    std::string plain(const Instruction& instruction) {
        const Form& form = formOf(instruction.type);
        if (form.family == Family::End) return "end";
        std::string text;
        text.reserve(64);
        appendNumber(text, instruction.type);
        text += '(';
        switch (form.family) {
            case Family::Jump:
                appendOperand(text, instruction.target());
                break;
            case Family::Transfer:
                appendOperand(text, instruction.transferred());
                text += instruction.dataKind() == kCharData ? ",c" : ",i";
                break;
            case Family::Declaration:
                appendOperand(text, instruction.source());
                text += ',';
                appendHex(text, spelling(instruction.declaredName().text.text()).c_str());
                break;
            default:
                appendOperand(text, instruction.source());
                text += ',';
                appendOperand(text, instruction.target());
                break;
        }
        text += ')';
        return text;
    }

    const NameSpelling& spelling;
};

}  // namespace

namespace {

// Every instruction takes the number in force when it is built, and a
// label is read just before the instruction it labels: the last one built
// holds the number the line leaves for the lines after it.
int32_t numberHandedOn(const Instruction& instruction) {
    const Instruction* last = &instruction;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const Instruction* body : last->bodies()) {
            if (body != nullptr) {
                last = body;
                deeper = true;
            }
        }
    }
    return last->line;
}

}  // namespace

std::string behaviourOf(const Instruction& instruction, const NameSpelling& spelling) {
    Reader reader(spelling);
    // A conditional or loop answers true at the top level whatever its body
    // does, which a bare body of the same meaning may not.
    std::string kind = formOf(instruction.type).isControl() ? "c" : "p";
    return std::to_string(instruction.line) + ">" + std::to_string(numberHandedOn(instruction)) +
           "|" + kind + reader.instruction(instruction);
}
