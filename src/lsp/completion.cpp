/*
 * Answers a completion request from the text between the start of the line's piece and the cursor.
 * The constructor splits that text into the word being typed and the lead before it, and answer
 * picks the lists by the lead: instruction forms and macros where an instruction starts, line
 * numbers after a jump, otherwise keywords, declared names and macros. The list methods append to
 * the shared items, so one object serves one request. The typed word filters nothing here; that is
 * left to the client.
 */
#include <cctype>
#include <set>

#include "lang/char_class.h"
#include "lang/instruction_type.h"
#include "lang/letter_case.h"
#include "lsp/features.h"
#include "lsp/line_piece.h"
#include "lsp/written_forms.h"

using namespace feature_support;

namespace {

// The protocol's kinds of completion item.
constexpr int kFunctionItem = 3;
constexpr int kVariableItem = 6;
constexpr int kKeywordItem = 14;
constexpr int kSnippetItem = 15;
constexpr int kConstantItem = 21;
// Not an item kind but a value of insertTextFormat: it makes the client read "$1" in the text as a
// place for the cursor.
constexpr int kSnippetFormat = 2;

class Completion {
public:
    Completion(const FeatureContext& context, const TextPosition& position)
        : context(context), analysis(context.analysis) {
        lineIndex = static_cast<size_t>(std::max<int64_t>(position.line, 0));
        std::string_view line = context.text.line(lineIndex);
        // Of a long line, the piece where typing puts text is the line read.
        size_t cursor = byteOffsetOfUnits(line, position.character);
        // Kept because the analysis gives offsets in the whole line, while the lead is counted
        // from the piece.
        pieceStart = pieceAt(line, cursor).start;
        before = std::string(line.substr(pieceStart, cursor - pieceStart));
        size_t wordStart = before.size();
        while (wordStart > 0 && char_class::isIdentifierChar(before[wordStart - 1])) --wordStart;
        lead = before.substr(0, wordStart);
    }

    // The order matters: the start of an instruction is tested first, and a jump shuts out all
    // lists but the labels.
    json answer() {
        if (startsAnInstruction()) {
            forms();
            macros();
            return items;
        }
        if (afterJump()) {
            labels();
            return items;
        }
        keywords();
        names();
        macros();
        return items;
    }

private:
    // Only blanks stand before the word, or a LINE label does.
    bool startsAnInstruction() const {
        size_t at = lead.find_first_not_of(" \t");
        if (at == std::string::npos) return true;
        ReadLine read;
        if (!analysis.readLineAt(lineIndex, pieceStart, read) || !read.labelled) return false;
        // Brings the label's end from an offset in the line to one in the lead.
        size_t labelEnd = read.labelEnd - pieceStart;
        // A search that starts beyond the lead finds nothing, which would look like blanks only.
        // The size test rules that out: with a label ending at 7 and a lead of 5 bytes, the cursor
        // is still inside the label.
        return lead.find_first_not_of(" \t", labelEnd) == std::string::npos &&
               lead.size() >= labelEnd;
    }

    bool afterJump() const {
        std::string trimmed = lead;
        while (!trimmed.empty() && char_class::isBlank(trimmed.back())) trimmed.pop_back();
        for (const char* jump : {"GOTO", "GOSUB"}) {
            size_t size = std::char_traits<char>::length(jump);
            // The lead must end in the jump word, in upper case, and the word must stand alone: a
            // longer identifier that merely ends in "GOTO" doesn't count.
            if (trimmed.size() >= size && trimmed.compare(trimmed.size() - size, size, jump) == 0 &&
                (trimmed.size() == size ||
                 !char_class::isIdentifierChar(trimmed[trimmed.size() - size - 1]))) {
                return true;
            }
        }
        return false;
    }

    std::string allowedNote(int32_t type) const {
        return std::string(instructionTypeName(type)) + ", allowed on " + isoDay(analysis);
    }

    // Offers the forms the day's rules allow. A control form is inserted whole when the client
    // takes snippets; otherwise only the leading keyword and a blank are put in.
    void forms() {
        for (const WrittenForm& form : writtenForms()) {
            if (!analysis.rules.allows(form.type)) continue;
            bool snippet = context.snippets && formOf(form.type).isControl();
            json item = {{"label", plainForm(form.snippet.c_str())},
                         {"kind", formOf(form.type).isControl() ? kSnippetItem : kKeywordItem},
                         {"detail", allowedNote(form.type)},
                         {"filterText", leadingKeyword(form.snippet.c_str())}};
            if (snippet) {
                item["insertText"] = form.snippet;
                item["insertTextFormat"] = kSnippetFormat;
            } else {
                item["insertText"] = leadingKeyword(form.snippet.c_str()) + " ";
            }
            items.push_back(item);
        }
    }

    // Every keyword of an allowed form, once, and those of operands.
    void keywords() {
        // The set drops repeats across forms and puts the keywords in sorted order.
        std::set<std::string> words;
        for (const WrittenForm& form : writtenForms()) {
            if (!analysis.rules.allows(form.type)) continue;
            std::string plain = plainForm(form.snippet.c_str());
            for (size_t at = 0; at < plain.size();) {
                size_t end = plain.find(' ', at);
                if (end == std::string::npos) end = plain.size();
                std::string word = plain.substr(at, end - at);
                // Words of one character and words with lower case letters are left out, as is the
                // empty word between two blanks.
                if (word.size() > 1 && letter_case::upperCase(word) == word) words.insert(word);
                at = end + 1;
            }
        }
        for (const char* word : operandKeywords()) words.insert(word);
        for (const std::string& word : words) {
            items.push_back({{"label", word}, {"kind", kKeywordItem}});
        }
    }

    void names() {
        std::set<std::string> seen;
        for (size_t made = 0; made < analysis.madeLineCount(); ++made) {
            if (!analysis.mayDeclare(made)) continue;
            for (const ReadName& name : analysis.readMadeLine(made).names) {
                // Names that differ only in case are listed once, in the spelling met first.
                // Testing for a declaration first keeps a mere use from marking the name as seen.
                if (!name.declared || !seen.insert(letter_case::upperCase(name.text)).second)
                    continue;
                // A name that breaks the day's rules is still offered, with the detail saying so.
                bool passes = analysis.rules.passes(name.text.c_str());
                items.push_back(
                    {{"label", name.text},
                     {"kind", kVariableItem},
                     {"detail", passes
                                    ? "a declared name, passes on " + isoDay(analysis)
                                    : "a declared name, breaks the rules of " + isoDay(analysis)}});
            }
        }
    }

    void macros() {
        std::set<std::string> seen;
        for (const MacroDefinition& macro : analysis.macros) {
            // The first definition of a name is the one listed, as it is the one macroCalledAt
            // finds.
            if (macro.name.empty() || !seen.insert(macro.name).second) continue;
            json item = {{"label", macro.name + "()"},
                         {"kind", kFunctionItem},
                         {"detail", "macro: " + macro.body},
                         {"filterText", macro.name}};
            if (context.snippets) {
                item["insertText"] = macro.name + "($1)";
                item["insertTextFormat"] = kSnippetFormat;
            } else {
                item["insertText"] = macro.name + "()";
            }
            items.push_back(item);
        }
    }

    // The numbers come from the preprocessed lines, and the detail shows the instruction behind
    // each number.
    void labels() {
        for (size_t made = 0; made < analysis.madeLineCount(); ++made) {
            ReadLine line = analysis.readMadeLine(made);
            if (!line.labelled) continue;
            items.push_back({{"label", std::to_string(line.number)},
                             {"kind", kConstantItem},
                             {"detail", std::string(analysis.madeLine(made))}});
        }
    }

    const FeatureContext& context;
    const Analysis& analysis;
    size_t lineIndex = 0;
    size_t pieceStart = 0;
    std::string before;
    std::string lead;
    // Begins as an empty array, so a request that finds nothing answers with a list and not with
    // null.
    json items = json::array();
};

}  // namespace

json completion(const FeatureContext& context, const TextPosition& position) {
    if (static_cast<size_t>(std::max<int64_t>(position.line, 0)) >= context.text.lineCount()) {
        return json::array();
    }
    return Completion(context, position).answer();
}
