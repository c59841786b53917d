/*
 * Answers a hover request with Markdown about what stands at the cursor. The constructor finds the
 * byte and the word there; answer then gathers parts, first the diagnostics, then one of jump,
 * macro call, label, name or keyword, and last an include directive. The methods share two things:
 * parts, which answer joins into the text, and shown, the range the client highlights. A fit of
 * the program is asked for only when the hovered instruction isn't allowed on the day.
 */
#include <algorithm>

#include "lang/char_class.h"
#include "lang/instruction_type.h"
#include "lsp/features.h"
#include "lsp/line_piece.h"

using namespace feature_support;

namespace {

// Program text in Markdown, as code that nothing in it can end early.
std::string code(std::string_view text) {
    std::string shown(text);
    // A carriage return would break the line inside the code, so a blank takes its place.
    std::replace(shown.begin(), shown.end(), '\r', ' ');
    if (shown.find('`') == std::string::npos) return "`" + shown + "`";
    return "`` " + shown + " ``";
}

// A stretch of bytes in a line, with the end not included; start equal to end means there is none.
struct Word {
    size_t start = 0;
    size_t end = 0;
};

// A word ends where its piece of a long line does, as the reading ends it.
Word wordAt(std::string_view line, size_t byte) {
    LinePiece piece = pieceAt(line, byte);
    // Begins empty at the byte and grows both ways, so a cursor just behind a word still finds it.
    Word word{byte, byte};
    while (word.start > piece.start && char_class::isIdentifierChar(line[word.start - 1])) {
        --word.start;
    }
    while (word.end < piece.end && char_class::isIdentifierChar(line[word.end])) ++word.end;
    return word;
}

class Hover {
public:
    // Members are initialised in the order they are declared, and line, byte and word each need
    // the ones before them; keep that order when changing the fields.
    Hover(const FeatureContext& context, const TextPosition& position)
        : context(context),
          analysis(context.analysis),
          lineIndex(static_cast<size_t>(std::max<int64_t>(position.line, 0))),
          line(context.text.line(lineIndex)),
          byte(byteOffsetOfUnits(line, position.character)),
          word(wordAt(line, byte)) {}

    json answer() {
        if (lineIndex >= context.text.lineCount()) return nullptr;
        problems();
        ReadLine read;
        if (analysis.readLineAt(lineIndex, byte, read)) {
            // The first method that returns true ends the chain, so the order is one of
            // precedence. A keyword is looked up only when nothing more exact covers the byte.
            if (!jumpTarget(read) && !macroCall() && !label(read) && !name(read)) keyword(read);
        } else {
            // A macro call can be explained even where the line can't be read as instructions.
            macroCall();
        }
        include();
        if (parts.empty()) return nullptr;
        std::string text;
        // A blank line between parts makes each its own Markdown paragraph.
        for (const std::string& part : parts) text += (text.empty() ? "" : "\n\n") + part;
        return {{"contents", {{"kind", "markdown"}, {"value", text}}},
                {"range", range(context.text, lineIndex, shown.start, shown.end)}};
    }

private:
    // An empty range still covers its first byte, so a diagnostic from 4 to 4 shows when the
    // cursor is on byte 4.
    bool covers(size_t start, size_t end) const {
        return start <= byte && byte < std::max(end, start + 1);
    }
    void showing(size_t start, size_t end) { shown = {start, end}; }

    void problems() {
        for (const DocumentDiagnostic& found : analysis.diagnostics) {
            if (found.line != lineIndex || !covers(found.start, found.end)) continue;
            parts.push_back(std::string("**") + severityName(found.severity) +
                            "**: " + found.message);
            // Each covering diagnostic adds its message, but the range is that of the last one.
            showing(found.start, found.end);
        }
    }

    bool jumpTarget(const ReadLine& read) {
        for (const ReadJump& jump : read.jumps) {
            if (!covers(jump.start, jump.end)) continue;
            showing(jump.start, jump.end);
            std::string verb = jump.type == kGoto ? "GOTO" : "GOSUB";
            size_t target = 0;
            // Still returns true when no such line is found: the jump has been explained, and the
            // chain must not go on to other readings.
            if (!analysis.lineNumbered(jump.target, target)) {
                parts.push_back("No instruction outside a body has line " +
                                std::to_string(jump.target) + ".");
                return true;
            }
            // The target is an index into the preprocessed lines; this leads back to the file and
            // line it came from, which may be an included file.
            MadeFrom from = analysis.madeFrom(target);
            std::string where = "line " + std::to_string(from.line + 1) +
                                (from.inDocument ? "" : " of " + code(from.fullPath));
            std::string next = code(analysis.madeLine(target));
            if (jump.type == kGoto) {
                parts.push_back(verb + " " + std::to_string(jump.target) + " goes on at " + where +
                                ", which runs next: " + next);
            } else {
                parts.push_back(verb + " " + std::to_string(jump.target) +
                                " runs the subroutine from " + where + " until a RETURN: " + next +
                                "; then the run goes on after the GOSUB.");
            }
            return true;
        }
        return false;
    }

    bool macroCall() {
        size_t callStart = 0;
        const MacroDefinition* macro = macroCalledAt(analysis, line, byte, callStart);
        if (macro == nullptr) return false;
        showing(callStart, callStart + macro->name.size());
        std::string text = "Macro " + code(macro->name) + ", defined on line " +
                           std::to_string(macro->line + 1) + " as " + code(macro->body) + ".";
        size_t made = 0;
        // The sentence is left out when no preprocessed line belongs to this place.
        if (analysis.madeLineAt(lineIndex, byte, made)) {
            text += " Once preprocessed the line reads " + code(analysis.madeLine(made)) + ".";
        }
        parts.push_back(text);
        return true;
    }

    bool label(const ReadLine& read) {
        if (!read.labelled || !covers(read.labelStart, read.labelEnd)) return false;
        showing(read.labelStart, read.labelEnd);
        parts.push_back("This instruction has line number " + std::to_string(read.number) +
                        ", which GOTO and GOSUB look for; the lines after it count on from there.");
        return true;
    }

    bool name(const ReadLine& read) {
        for (const ReadName& name : read.names) {
            if (!covers(name.start, name.end)) continue;
            showing(name.start, name.end);
            // A name that fails the rules adds no part here, yet true is returned, so it isn't
            // tried as a keyword.
            if (analysis.rules.passes(name.text.c_str())) {
                parts.push_back("The name " + code(name.text) + " passes the rules of " +
                                isoDay(analysis) + ".");
            }
            return true;
        }
        return false;
    }

    // A form's leading keyword belongs to the instruction that starts there;
    // a keyword further on to the innermost conditional or loop around it.
    void keyword(const ReadLine& read) {
        if (word.start == word.end) return;
        const ReadInstruction* chosen = nullptr;
        for (const ReadInstruction& instruction : read.instructions) {
            // An instruction that starts exactly at the word is preferred to any that surrounds
            // it.
            if (instruction.start == word.start) chosen = &instruction;
        }
        for (const ReadInstruction& instruction : read.instructions) {
            if (chosen != nullptr) break;
            // Only a conditional or loop that holds the whole word can be the one around it.
            if (!formOf(instruction.type).isControl() || instruction.start > word.start ||
                instruction.end < word.end) {
                continue;
            }
            // Not the innermost if another control instruction starts later and still holds the
            // word. With one from 0 to 40 and one from 10 to 30, a word at 25 to 29 belongs to the
            // second.
            bool inner = true;
            for (const ReadInstruction& other : read.instructions) {
                if (&other != &instruction && formOf(other.type).isControl() &&
                    other.start > instruction.start && other.start <= word.start &&
                    other.end >= word.end) {
                    inner = false;
                }
            }
            if (inner) chosen = &instruction;
        }
        if (chosen == nullptr) return;
        // A range set by a diagnostic is kept; the word is highlighted only if none has been set.
        if (shown.start == shown.end) showing(word.start, word.end);
        std::string type = instructionTypeName(chosen->type);
        if (analysis.rules.allows(chosen->type)) {
            parts.push_back("**" + type + "** is allowed on " + isoDay(analysis) + ".");
            return;
        }
        parts.push_back("**" + type + "** is not allowed on " + isoDay(analysis) + ".");
        fittedLine();
    }

    void fittedLine() {
        const DocumentFit& fit = context.fit();
        // A refused fit has no fitted line to show, so its reason is given instead.
        if (!fit.fitted) {
            parts.push_back("The fit cannot mend the program for that day: " + fit.refusal);
            return;
        }
        size_t made = 0;
        // The fit's lines are indexed like the preprocessed ones, so the document's line is
        // translated first and the index checked against the fit's size.
        if (fit.loadsAsWritten || !analysis.madeLineAt(lineIndex, byte, made) ||
            made >= fit.lines.size()) {
            return;
        }
        const std::string& fitted = fit.lines[made];
        // The fit left this line as it was, so there is nothing to show.
        if (fitted == analysis.madeLine(made)) return;
        parts.push_back("Written in the forms the day allows, as \"Fit this program\" writes it: " +
                        code(fitted));
    }

    // Runs whatever the chain in answer found, so an include can add its part after another,
    // without taking over a range already set.
    void include() {
        for (const IncludeLine& include : analysis.includes) {
            if (include.line != lineIndex || !covers(include.start, include.end)) continue;
            if (shown.start == shown.end) showing(include.start, include.end);
            parts.push_back("Includes " + code(include.fullPath) +
                            " here: its lines come first, then what stands before the directive.");
        }
    }

    const FeatureContext& context;
    const Analysis& analysis;
    size_t lineIndex;
    std::string_view line;
    size_t byte;
    Word word;
    // Starts out empty, which keyword and include take to mean that nothing is highlighted yet.
    Word shown;
    std::vector<std::string> parts;
};

}  // namespace

json hover(const FeatureContext& context, const TextPosition& position) {
    return Hover(context, position).answer();
}
