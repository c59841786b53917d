#include "fit/rewriter.h"

#include <algorithm>

#include "interp/instruction.h"
#include "lang/char_class.h"
#include "lang/relations.h"
#include "state/interpreter.h"

namespace {

// Enough ways to get past a continuation that a body would steal, few
// enough that nesting does not multiply them without end.
constexpr size_t kMostWays = 12;

bool endsInBody(const Instruction* body) {
    return body != nullptr && formOf(body->type).family == Family::End;
}

void addAll(std::vector<std::string>& into, const std::vector<std::string>& ways, size_t most) {
    for (const std::string& way : ways) {
        if (into.size() < most) into.push_back(way);
    }
}

}  // namespace

Rewriter::Rewriter(const std::string& original, char* parsed, const ParseRecord& record,
                   const std::vector<Renaming>& renamings, const uint8_t* allowed)
    : original(original), parsed(parsed), record(record), renamings(renamings), allowed(allowed) {}

void Rewriter::firstWayOnly(bool only) { mostWays = only ? 1 : kMostWays; }

std::string Rewriter::copy(size_t start, size_t end) const {
    std::string text;
    auto renaming = std::lower_bound(
        renamings.begin(), renamings.end(), start,
        [](const Renaming& each, size_t place) { return each.span.start < place; });
    size_t at = start;
    for (; renaming != renamings.end() && renaming->span.start < end; ++renaming) {
        if (renaming->span.start < at) continue;
        text.append(original, at, renaming->span.start - at);
        text += renaming->name;
        at = renaming->span.end;
    }
    if (at < end) text.append(original, at, end - at);
    return text;
}

// A relation turns into its complement in place; a plain operand x is
// compared with 0. The relation is found by reading the left operand again.
std::string Rewriter::negatedText(const Operand& condition) const {
    Span span = record.conditionSpan(&condition);
    if (condition.count != 2) {
        std::string text = copy(span.start, span.end);
        if (!text.empty() && char_class::isIdentifierChar(text.back())) text += ' ';
        return text + "= 0 ";
    }
    interpreter.cursor = parsed + span.start;
    Operand left;
    if (!interpreter.parseOperand(left)) return "";
    auto at = static_cast<size_t>(interpreter.cursor - parsed);
    while (at < span.end && char_class::isBlank(parsed[at])) ++at;
    const Relation* relation = relationOf(condition.value);
    if (relation == nullptr) return "";
    std::string symbol = relation->symbol;
    if (original.compare(at, symbol.size(), symbol) != 0) return "";
    return copy(span.start, at) + relationOf(relation->complement)->symbol +
           copy(at + symbol.size(), span.end);
}

std::string Rewriter::conditionText(Condition condition) const {
    if (condition.negated) return negatedText(*condition.operand);
    Span span = record.conditionSpan(condition.operand);
    return copy(span.start, span.end);
}

bool Rewriter::needsRewriting(const Instruction& instruction) const {
    if (allowed[instruction.type] == 0) return true;
    for (const Instruction* body : instruction.bodies()) {
        if (body != nullptr && needsRewriting(*body)) return true;
    }
    return false;
}

std::vector<std::string> Rewriter::write(const Instruction& instruction, int& formsRewritten) {
    formsRewritten = 0;
    if (!formOf(instruction.type).isControl()) {
        Span span = record.instructionSpan(&instruction);
        return {copy(span.start, span.end)};
    }
    return allowed[instruction.type] != 0 ? keep(instruction, formsRewritten)
                                          : rewrite(instruction, formsRewritten);
}

Rewriter::Texts Rewriter::bodies(const Instruction* body, int& forms) {
    if (body == nullptr) return {};
    int nested = 0;
    Texts ways = write(*body, nested);
    forms += nested;
    return ways;
}

// The form stays; its bodies may change. Each part is put back where it
// stood, with the keywords and blanks between the parts as they were.
Rewriter::Texts Rewriter::keep(const Instruction& instruction, int& forms) {
    struct Part {
        Span span;
        Texts ways;
    };
    std::vector<Part> parts;
    auto addCondition = [&](const Operand& condition) {
        Span span = record.conditionSpan(&condition);
        parts.push_back({span, {copy(span.start, span.end)}});
    };
    addCondition(instruction.condition());
    if (formOf(instruction.type).hasSecondCondition()) addCondition(instruction.secondCondition());
    for (const Instruction* body : instruction.bodies()) {
        if (body != nullptr) parts.push_back({record.instructionSpan(body), bodies(body, forms)});
    }
    std::sort(parts.begin(), parts.end(),
              [](const Part& a, const Part& b) { return a.span.start < b.span.start; });
    Span whole = record.instructionSpan(&instruction);
    Texts ways = {""};
    size_t at = whole.start;
    for (const Part& part : parts) {
        if (part.ways.empty()) return {};
        Texts longer;
        std::string between = copy(at, part.span.start);
        for (const std::string& way : ways) {
            for (const std::string& partWay : part.ways) {
                if (longer.size() < mostWays) longer.push_back(way + between + partWay);
            }
        }
        ways.swap(longer);
        at = part.span.end;
    }
    for (std::string& way : ways) way += copy(at, whole.end);
    return ways;
}

// Each family has its shape; a condition that lets the body run when it
// fails is read as its complement holding.
Rewriter::Texts Rewriter::rewrite(const Instruction& instruction, int& forms) {
    const Form& form = formOf(instruction.type);
    Texts body = bodies(instruction.body(), forms);
    if (body.empty()) return {};
    Condition c{&instruction.condition(), form.conditionSense == Sense::Fails};
    Condition d{&instruction.secondCondition(), form.secondSense == Sense::Fails};
    bool twice = form.hasSecondCondition();
    Texts ways;
    switch (form.family) {
        case Family::Guard:
            ways = twice ? guardTwice(c, d, body) : guard(c, body);
            break;
        case Family::Choice: {
            Texts otherwise = bodies(instruction.elseBody(), forms);
            if (otherwise.empty()) return {};
            ways = choice(c, body, otherwise, endsInBody(instruction.body()),
                          endsInBody(instruction.elseBody()));
            break;
        }
        case Family::TestFirst:
            ways = twice ? loopTwice(c, d, body) : loop(c, body);
            break;
        default:
            ways = after(c, body);
            break;
    }
    if (ways.empty()) {
        if (unfitted == nullptr) unfitted = &instruction;
        return {};
    }
    ++forms;
    // The line label, if any, and the blanks before the keyword stay.
    Span whole = record.instructionSpan(&instruction);
    Span first = record.conditionSpan(&instruction.condition());
    Span firstBody = record.instructionSpan(instruction.body());
    size_t firstPart = std::min(first.start, firstBody.start);
    std::string lead = original.substr(whole.start, firstPart - whole.start);
    size_t keywordEnd = lead.find_last_not_of(" \t");
    std::string keyword = form.keyword;
    std::string label = keywordEnd == std::string::npos || keywordEnd + 1 < keyword.size()
                            ? std::string()
                            : lead.substr(0, keywordEnd + 1 - keyword.size());
    size_t lastPart = std::max(
        {first.end, firstBody.end,
         twice ? record.conditionSpan(&instruction.secondCondition()).end : size_t{0},
         form.hasElseBody() ? record.instructionSpan(instruction.elseBody()).end : size_t{0}});
    std::string tail = copy(lastPart, whole.end);
    for (std::string& way : ways) way = label + way + tail;
    return ways;
}

void Rewriter::add(Texts& into, int32_t type, const char* pattern, Condition c, Condition d,
                   const Texts& s, const Texts& t) {
    if (allowed[type] == 0 || into.size() >= mostWays) return;
    Texts ways = {""};
    for (const char* at = pattern; *at != '\0'; ++at) {
        if (*at != '%') {
            // A part that already ends in a blank needs no second one.
            for (std::string& way : ways) {
                if (*at != ' ' || way.empty() || !char_class::isBlank(way.back())) way += *at;
            }
            continue;
        }
        char part = *++at;
        if (part == 'k' || part == 'j' || part == 'e') {
            const Form& form = formOf(type);
            const char* word = part == 'k'   ? form.keyword
                               : part == 'j' ? form.joiner
                                             : form.closing;
            for (std::string& way : ways) way += word;
            continue;
        }
        if (part == 's' || part == 't') {
            const Texts& choices = part == 's' ? s : t;
            Texts longer;
            for (const std::string& way : ways) {
                for (const std::string& choice : choices) {
                    if (longer.size() < mostWays) longer.push_back(way + choice);
                }
            }
            ways.swap(longer);
            continue;
        }
        Condition which = part == 'c' || part == 'C' ? c : d;
        if (part == 'C' || part == 'D') which.negated = !which.negated;
        std::string text = conditionText(which);
        for (std::string& way : ways) way += text;
    }
    addAll(into, ways, mostWays);
}

// The written forms of each shape, best first: %c and %d are the
// conditions, %C and %D their complements, %s and %t the bodies, and %k, %j
// and %e the keyword, the joiner and the closing word of the way's row.
constexpr Rewriter::Way kGuardWays[] = {{kIfThen, "%k %c %j %s"},
                                        {kIfThenUnless, "%k %c %j %s %e 0 "},
                                        {kIfThenProvided, "%k %c %j %s %e 1 "},
                                        {kIfThenElse, "%k %c %j %s %e STOP "},
                                        {kIfThenElse, "%k %C %j STOP %e %s"},
                                        {kIfThenProvided, "%k 1 %j %s %e %c "},
                                        {kIfThenUnless, "%k 1 %j %s %e %C "}};
constexpr Rewriter::Way kGuardTwiceWays[] = {{kIfThenProvided, "%k %c %j %s %e %d "},
                                             {kIfThenUnless, "%k %c %j %s %e %D "}};
constexpr Rewriter::Way kChoiceWays[] = {{kIfThenElse, "%k %c %j %s %e %t"},
                                         {kIfThenElse, "%k %C %j %t %e %s"}};
constexpr Rewriter::Way kLoopWays[] = {{kWhileDo, "%k %c %j %s"},
                                       {kUnlessDo, "%k %C %j %s"},
                                       {kUntilDo, "%k %C %j %s"},
                                       {kRepeatUnless, "%k %s %e %C "},
                                       {kDoUnless, "%k %s %e %C "},
                                       {kWhileDoUnless, "%k %c %j %s %e 0 "},
                                       {kWhileDoProvided, "%k %c %j %s %e 1 "},
                                       {kWhileDoUnless, "%k 1 %j %s %e %C "},
                                       {kWhileDoProvided, "%k 1 %j %s %e %c "}};
constexpr Rewriter::Way kLoopTwiceWays[] = {{kWhileDoProvided, "%k %c %j %s %e %d "},
                                            {kWhileDoUnless, "%k %c %j %s %e %D "}};
constexpr Rewriter::Way kAfterWays[] = {
    {kDoWhile, "%k %s %e %c "}, {kDoUntil, "%k %s %e %C "}, {kRepeatUntil, "%k %s %e %C "}};

Rewriter::Texts Rewriter::fill(std::span<const Way> table, Condition c, Condition d, const Texts& s,
                               const Texts& t) {
    Texts ways;
    for (const Way& way : table) add(ways, way.type, way.pattern, c, d, s, t);
    return ways;
}

Rewriter::Texts Rewriter::guard(Condition c, const Texts& s) {
    return fill(kGuardWays, c, c, s, s);
}

Rewriter::Texts Rewriter::guardTwice(Condition c, Condition d, const Texts& s) {
    Texts ways = fill(kGuardTwiceWays, c, d, s, s);
    Texts inner = guard(d, s);
    if (!inner.empty()) addAll(ways, guard(c, inner), mostWays);
    return ways;
}

Rewriter::Texts Rewriter::choice(Condition c, const Texts& s, const Texts& t, bool thenEnds,
                                 bool otherwiseEnds) {
    Texts ways = fill(kChoiceWays, c, c, s, t);
    if (otherwiseEnds) addAll(ways, guard(c, s), mostWays);
    if (thenEnds) addAll(ways, guard({c.operand, !c.negated}, t), mostWays);
    return ways;
}

Rewriter::Texts Rewriter::loop(Condition c, const Texts& s) {
    Texts ways = fill(kLoopWays, c, c, s, s);
    // Tested once before the first pass and after each: IF c THEN DO s WHILE c.
    Texts inner = after(c, s);
    if (!inner.empty()) addAll(ways, guard(c, inner), mostWays);
    return ways;
}

Rewriter::Texts Rewriter::loopTwice(Condition c, Condition d, const Texts& s) {
    return fill(kLoopTwiceWays, c, d, s, s);
}

Rewriter::Texts Rewriter::after(Condition c, const Texts& s) {
    return fill(kAfterWays, c, c, s, s);
}
