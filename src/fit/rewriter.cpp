#include "fit/rewriter.h"

#include <algorithm>
#include <cstring>

#include "interp/instruction.h"
#include "lang/char_class.h"
#include "lang/relations.h"
#include "state/interpreter.h"

namespace {

std::string typeLetter(int32_t type) { return std::string(1, static_cast<char>('A' + type)); }

bool endsInBody(const Instruction* body) {
    return body != nullptr && formOf(body->type).family == Family::End;
}

// The closing words of the forms, each with its bit, in the order of the
// catalogue.
const std::vector<std::string_view>& closingWords() {
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> found;
        for (const Form& form : kForms) {
            std::string_view word = form.closing;
            if (!word.empty() && std::find(found.begin(), found.end(), word) == found.end()) {
                found.push_back(word);
            }
        }
        return found;
    }();
    return words;
}

uint32_t wordBit(std::string_view word) {
    const std::vector<std::string_view>& words = closingWords();
    auto found = std::find(words.begin(), words.end(), word);
    return found == words.end() ? 0 : 1u << (found - words.begin());
}

}  // namespace

// A form complete without a closing word still takes the closing words of
// the forms that begin as it does.
uint32_t continuationsTakenBy(int32_t type) {
    static const std::vector<uint32_t> taken = [] {
        std::vector<uint32_t> bits(kInstructionTypeCount, 0);
        for (const Form& form : kForms) {
            if (!form.isControl() || *form.closing != '\0') continue;
            for (const Form& longer : kForms) {
                if (*longer.closing != '\0' && std::strcmp(longer.keyword, form.keyword) == 0 &&
                    std::strcmp(longer.joiner, form.joiner) == 0) {
                    bits[form.type] |= wordBit(longer.closing);
                }
            }
        }
        return bits;
    }();
    return taken[formOf(type).type];
}

uint32_t continuationAt(const char* at) {
    while (char_class::isBlank(*at)) ++at;
    for (std::string_view word : closingWords()) {
        if (std::strncmp(at, word.data(), word.size()) == 0 &&
            !char_class::isIdentifierChar(at[word.size()])) {
            return wordBit(word);
        }
    }
    return 0;
}

Rewriter::Rewriter(const std::string& original, char* parsed,
                   const std::vector<Renaming>& renamings, const uint8_t* allowed)
    : original(original), parsed(parsed), renamings(renamings), allowed(allowed) {}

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
    Span span = record->conditionSpan(&condition);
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
    Span span = record->conditionSpan(condition.operand);
    return copy(span.start, span.end);
}

std::vector<std::string> Rewriter::write(const Instruction& instruction, const ParseRecord& places,
                                         int& formsRewritten) {
    record = &places;
    formsRewritten = 0;
    Span span = record->instructionSpan(&instruction);
    if (!formOf(instruction.type).isControl()) return {copy(span.start, span.end)};
    // What follows the instruction on its line is no part of it, and must
    // stay none.
    Options ways = writeOne(instruction, continuationAt(parsed + span.end), nullptr);
    known.clear();
    if (ways.empty()) {
        // The instruction to blame is one that has no allowed form at all,
        // wherever it stands; there may be none such.
        constrained = false;
        writeOne(instruction, 0, nullptr);
        known.clear();
        constrained = true;
        return {};
    }
    formsRewritten = ways[0].forms;
    return {std::move(ways[0].text)};
}

std::vector<Rewriter::Combination> Rewriter::everyWay(const Instruction& instruction,
                                                      const ParseRecord& places) {
    record = &places;
    everything = true;
    constrained = false;
    Options ways = writeOne(instruction, 0, nullptr);
    known.clear();
    everything = false;
    constrained = true;
    std::vector<Combination> combinations;
    for (Written& way : ways) combinations.push_back({std::move(way.text), std::move(way.types)});
    return combinations;
}

// From the label's first byte to the keyword's, or empty when there is no
// label.
std::string Rewriter::labelOf(const Instruction& instruction) const {
    Span span = record->instructionSpan(&instruction);
    std::string lead = original.substr(span.start, record->keywordStart(&instruction) - span.start);
    return lead.find_first_not_of(" \t") == std::string::npos ? std::string() : lead;
}

bool Rewriter::labelledWithin(const Instruction& instruction) const {
    if (!labelOf(instruction).empty()) return true;
    for (const Instruction* body : instruction.bodies()) {
        if (body != nullptr && labelledWithin(*body)) return true;
    }
    return false;
}

Rewriter::Options Rewriter::writeOne(const Instruction& instruction, uint32_t followedBy,
                                     const std::string* label) {
    if (!formOf(instruction.type).isControl()) {
        Span span = record->instructionSpan(&instruction);
        std::string text = label == nullptr
                               ? copy(span.start, span.end)
                               : *label + copy(record->keywordStart(&instruction), span.end);
        return {{text, 0, 0, typeLetter(instruction.type)}};
    }
    if (allowed[instruction.type] == 0) return rewrite(instruction, followedBy, label);
    // An allowed form that would take the word after it is written in an
    // equivalent that does not.
    Options ways = keep(instruction, followedBy, label);
    if (everything || (ways.empty() && constrained)) {
        offer(ways, rewrite(instruction, followedBy, label));
    }
    return ways;
}

// A body is asked for again by every way of the forms around it, each
// time with one of a few words after it.
Rewriter::Options Rewriter::remembered(const Instruction& instruction, uint32_t followedBy,
                                       const std::string* label) {
    // A body without bodies is written at once, and most bodies are such.
    if (!formOf(instruction.type).isControl()) return writeOne(instruction, followedBy, label);
    auto key = std::make_tuple(&instruction, followedBy, label != nullptr ? *label : std::string());
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    Options ways = writeOne(instruction, followedBy, label);
    known.emplace(std::move(key), ways);
    return ways;
}

Rewriter::Body Rewriter::bodyOf(const Instruction* body) {
    return [this, body](uint32_t followedBy, const std::string* label) {
        return remembered(*body, followedBy, label);
    };
}

void Rewriter::offer(Options& into, Options more) const {
    if (!everything && !into.empty()) return;
    for (Written& way : more) into.push_back(std::move(way));
}

// The form stays; its bodies may change. Each part is put back where it
// stood, with the keywords and blanks between the parts as they were.
Rewriter::Options Rewriter::keep(const Instruction& instruction, uint32_t followedBy,
                                 const std::string* label) {
    struct Part {
        Span span;
        const Instruction* body;
    };
    std::vector<Part> parts;
    parts.push_back({record->conditionSpan(&instruction.condition()), nullptr});
    if (formOf(instruction.type).hasSecondCondition()) {
        parts.push_back({record->conditionSpan(&instruction.secondCondition()), nullptr});
    }
    for (const Instruction* body : instruction.bodies()) {
        if (body != nullptr) parts.push_back({record->instructionSpan(body), body});
    }
    std::sort(parts.begin(), parts.end(),
              [](const Part& a, const Part& b) { return a.span.start < b.span.start; });
    // The label in force at the end goes on the body written last.
    size_t lastBody = 0;
    for (size_t each = 0; each < parts.size(); ++each) {
        if (parts[each].body != nullptr) lastBody = each;
    }
    Span whole = record->instructionSpan(&instruction);
    Options ways = {Written{"", 0, 0, typeLetter(instruction.type)}};
    size_t at = whole.start;
    for (size_t each = 0; each < parts.size(); ++each) {
        const Part& part = parts[each];
        std::string between = copy(at, part.span.start);
        at = part.span.end;
        if (part.body == nullptr) {
            std::string text = between + copy(part.span.start, part.span.end);
            for (Written& way : ways) way.text += text;
            continue;
        }
        bool last = each + 1 == parts.size();
        Options choices = remembered(*part.body, last ? followedBy : continuationAt(parsed + at),
                                     each == lastBody ? label : nullptr);
        Options longer;
        for (const Written& way : ways) {
            for (const Written& choice : choices) {
                longer.push_back({way.text + between + choice.text, choice.takes,
                                  way.forms + choice.forms, way.types + choice.types});
            }
        }
        ways.swap(longer);
    }
    std::string tail = copy(at, whole.end);
    bool bodyLast = parts.back().body != nullptr;
    Options kept;
    for (Written& way : ways) {
        way.text += tail;
        way.takes = bodyLast ? way.takes | continuationsTakenBy(instruction.type) : 0;
        if (!constrained || (way.takes & followedBy) == 0) kept.push_back(std::move(way));
    }
    return kept;
}

// Each family has its shape; a condition that lets the body run when it
// fails is read as its complement holding.
Rewriter::Options Rewriter::rewrite(const Instruction& instruction, uint32_t followedBy,
                                    const std::string* label) {
    const Form& form = formOf(instruction.type);
    if (!constrained) {
        // A body with no way at all is the one to blame, not its form.
        for (const Instruction* body : instruction.bodies()) {
            if (body != nullptr && remembered(*body, 0, nullptr).empty()) return {};
        }
    }
    Condition c{&instruction.condition(), form.conditionSense == Sense::Fails};
    Condition d{&instruction.secondCondition(), form.secondSense == Sense::Fails};
    bool twice = form.hasSecondCondition();
    Body body = bodyOf(instruction.body());
    Options ways;
    switch (form.family) {
        case Family::Guard:
            ways = twice ? guardTwice(c, d, body, followedBy, label)
                         : guard(c, body, followedBy, label);
            break;
        case Family::Choice:
            ways = choice(instruction, c, followedBy, label);
            break;
        case Family::TestFirst:
            ways =
                twice ? loopTwice(c, d, body, followedBy, label) : loop(c, body, followedBy, label);
            break;
        default:
            ways = after(c, body, followedBy, label);
            break;
    }
    if (ways.empty()) {
        if (!constrained && unfitted == nullptr) unfitted = &instruction;
        return {};
    }
    // The line label, if any, and the blanks before the keyword stay.
    Span whole = record->instructionSpan(&instruction);
    Span first = record->conditionSpan(&instruction.condition());
    Span firstBody = record->instructionSpan(instruction.body());
    size_t firstPart = std::min(first.start, firstBody.start);
    std::string lead = original.substr(whole.start, firstPart - whole.start);
    size_t keywordEnd = lead.find_last_not_of(" \t");
    std::string keyword = form.keyword;
    std::string ownLabel = keywordEnd == std::string::npos || keywordEnd + 1 < keyword.size()
                               ? std::string()
                               : lead.substr(0, keywordEnd + 1 - keyword.size());
    size_t lastPart = std::max(
        {first.end, firstBody.end,
         twice ? record->conditionSpan(&instruction.secondCondition()).end : uint32_t{0},
         form.hasElseBody() ? record->instructionSpan(instruction.elseBody()).end : uint32_t{0}});
    std::string tail = copy(lastPart, whole.end);
    for (Written& way : ways) {
        way.text = ownLabel + way.text + tail;
        ++way.forms;
    }
    return ways;
}

Rewriter::Options Rewriter::fillOne(const Way& way, Condition c, Condition d, const Body& s,
                                    const Body& t, uint32_t followedBy, const std::string* label) {
    if (allowed[way.type] == 0) return {};
    const Form& form = formOf(way.type);
    // The label in force at the end goes on the body written last.
    const char* lastBody = nullptr;
    for (const char* at = way.pattern; *at != '\0'; ++at) {
        if (at[0] == '%' && (at[1] == 's' || at[1] == 't')) lastBody = at;
    }
    Options ways = {Written{"", 0, 0, typeLetter(way.type)}};
    bool endsInItsBody = false;
    for (const char* at = way.pattern; *at != '\0'; ++at) {
        if (*at != '%') {
            // A part that already ends in a blank needs no second one.
            for (Written& written : ways) {
                std::string& text = written.text;
                if (*at != ' ' || text.empty() || !char_class::isBlank(text.back())) text += *at;
            }
            continue;
        }
        const char* placeholder = at;
        char part = *++at;
        endsInItsBody = false;
        if (part == 'n') {
            // A body that does nothing.
            for (Written& written : ways) {
                written.text += formOf(kStop).keyword;
                written.types += typeLetter(kStop);
            }
            continue;
        }
        if (part == 'k' || part == 'j' || part == 'e') {
            const char* word = part == 'k'   ? form.keyword
                               : part == 'j' ? form.joiner
                                             : form.closing;
            for (Written& written : ways) written.text += word;
            continue;
        }
        if (part == 's' || part == 't') {
            // The body is followed by the closing word, or by what follows
            // the whole form.
            const char* rest = at + 1;
            while (*rest == ' ') ++rest;
            uint32_t follows = rest[0] == '%' && rest[1] == 'e' ? wordBit(form.closing)
                               : *rest == '\0'                  ? followedBy
                                                                : 0;
            endsInItsBody = *rest == '\0';
            Options choices =
                (part == 's' ? s : t)(follows, placeholder == lastBody ? label : nullptr);
            Options longer;
            for (const Written& written : ways) {
                for (const Written& choice : choices) {
                    longer.push_back({written.text + choice.text, choice.takes,
                                      written.forms + choice.forms, written.types + choice.types});
                }
            }
            ways.swap(longer);
            continue;
        }
        Condition which = part == 'c' || part == 'C' ? c : d;
        if (part == 'C' || part == 'D') which.negated = !which.negated;
        std::string text = conditionText(which);
        for (Written& written : ways) written.text += text;
    }
    Options fitting;
    for (Written& written : ways) {
        written.takes = endsInItsBody ? written.takes | continuationsTakenBy(way.type) : 0;
        if (!constrained || (written.takes & followedBy) == 0)
            fitting.push_back(std::move(written));
    }
    return fitting;
}

// The written forms of each shape, best first: %c and %d are the
// conditions, %C and %D their complements, %s and %t the bodies, %n a body
// that does nothing (STOP), and %k, %j and %e the keyword, the joiner and the
// closing word of the way's row.
constexpr Rewriter::Way kGuardWays[] = {{kIfThen, "%k %c %j %s"},
                                        {kIfThenUnless, "%k %c %j %s %e 0 "},
                                        {kIfThenProvided, "%k %c %j %s %e 1 "},
                                        {kIfThenElse, "%k %c %j %s %e %n "},
                                        {kIfThenElse, "%k %C %j %n %e %s"},
                                        {kIfThenProvided, "%k 1 %j %s %e %c "},
                                        {kIfThenUnless, "%k 1 %j %s %e %C "}};
constexpr Rewriter::Way kGuardTwiceWays[] = {{kIfThenProvided, "%k %c %j %s %e %d "},
                                             {kIfThenUnless, "%k %c %j %s %e %D "}};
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

Rewriter::Options Rewriter::fill(std::span<const Way> table, Condition c, Condition d,
                                 const Body& s, const Body& t, uint32_t followedBy,
                                 const std::string* label) {
    Options ways;
    for (const Way& way : table) {
        offer(ways, fillOne(way, c, d, s, t, followedBy, label));
        if (!everything && !ways.empty()) break;
    }
    return ways;
}

Rewriter::Options Rewriter::guard(Condition c, const Body& s, uint32_t followedBy,
                                  const std::string* label) {
    return fill(kGuardWays, c, c, s, s, followedBy, label);
}

// A form nested in a guard comes after the flat ways, and only where none
// of them is allowed.
Rewriter::Options Rewriter::nestedInGuard(Options flat, Condition c, const Body& inner,
                                          uint32_t followedBy, const std::string* label) {
    if (everything || flat.empty()) offer(flat, guard(c, inner, followedBy, label));
    return flat;
}

Rewriter::Options Rewriter::guardTwice(Condition c, Condition d, const Body& s, uint32_t followedBy,
                                       const std::string* label) {
    Body inner = [this, d, &s](uint32_t innerFollowedBy, const std::string* innerLabel) {
        return guard(d, s, innerFollowedBy, innerLabel);
    };
    return nestedInGuard(fill(kGuardTwiceWays, c, d, s, s, followedBy, label), c, inner, followedBy,
                         label);
}

// A STOP or RETURN body does nothing, and may be left out; its label, when
// it has one, is kept where the number the line hands on needs it.
Rewriter::Options Rewriter::choice(const Instruction& instruction, Condition c, uint32_t followedBy,
                                   const std::string* label) {
    const Instruction* then = instruction.body();
    const Instruction* otherwise = instruction.elseBody();
    Options ways;
    if (endsInBody(otherwise)) {
        std::string dropped = labelOf(*otherwise);
        const std::string* kept = label != nullptr || dropped.empty() ? label : &dropped;
        ways = guard(c, bodyOf(then), followedBy, kept);
    }
    if (endsInBody(then) && (everything || ways.empty())) {
        // Its label counts only when the ELSE body sets none of its own.
        std::string dropped = labelledWithin(*otherwise) ? std::string() : labelOf(*then);
        const std::string* kept = label != nullptr || dropped.empty() ? label : &dropped;
        offer(ways, guard({c.operand, !c.negated}, bodyOf(otherwise), followedBy, kept));
    }
    return ways;
}

Rewriter::Options Rewriter::loop(Condition c, const Body& s, uint32_t followedBy,
                                 const std::string* label) {
    // Tested once before the first pass and after each: IF c THEN DO s WHILE c.
    Body inner = [this, c, &s](uint32_t innerFollowedBy, const std::string* innerLabel) {
        return after(c, s, innerFollowedBy, innerLabel);
    };
    return nestedInGuard(fill(kLoopWays, c, c, s, s, followedBy, label), c, inner, followedBy,
                         label);
}

Rewriter::Options Rewriter::loopTwice(Condition c, Condition d, const Body& s, uint32_t followedBy,
                                      const std::string* label) {
    return fill(kLoopTwiceWays, c, d, s, s, followedBy, label);
}

Rewriter::Options Rewriter::after(Condition c, const Body& s, uint32_t followedBy,
                                  const std::string* label) {
    return fill(kAfterWays, c, c, s, s, followedBy, label);
}
