/*
 * Answers a request for code actions with quick fixes: small edits that mend one diagnostic each,
 * and one larger edit that fits the whole program to the analysis's date. codeActions checks the
 * wanted kinds and the line range, then hands the diagnostics in that range to fixFor, which tries
 * the equality, sign and keyword fixes in turn. A fix is held as byte offsets in its line until
 * textEdit turns it into a protocol range. The program fit is asked for only when the document has
 * an error.
 */
#include <cstdint>

#include "check/hints.h"
#include "lang/char_class.h"
#include "lang/letter_case.h"
#include "lsp/features.h"
#include "lsp/line_piece.h"

using namespace feature_support;

namespace {

constexpr char kQuickFix[] = "quickfix";

struct Fix {
    std::string title;
    size_t start = 0;
    size_t end = 0;
    std::string newText;
};

// Past the end counts as blank, so an operator that closes the line gets no blank added after it.
bool isBlankAt(std::string_view line, size_t at) {
    return at >= line.size() || char_class::isBlank(line[at]);
}

// "==" is no relation; "=" with a blank on each side is.
bool equalityFix(std::string_view line, size_t at, Fix& fix) {
    if (line.substr(at, 2) != "==") return false;
    // Blanks are added only where they are missing: "A==1" becomes "A = 1", while in "A == 1" just
    // the two signs are replaced by one.
    std::string left = at > 0 && !isBlankAt(line, at - 1) ? " " : "";
    std::string right = !isBlankAt(line, at + 2) ? " " : "";
    fix = {"Write \"=\" for \"==\"", at, at + 2, left + "=" + right};
    return true;
}

// Numbers have no sign; a negative one is written modulo 2^32.
bool signFix(std::string_view line, size_t at, Fix& fix) {
    if (at >= line.size() || (line[at] != '-' && line[at] != '+')) return false;
    size_t end = at + 1;
    uint64_t value = 0;
    while (end < line.size() && char_class::isDigit(line[end])) {
        // Once the value reaches 2^33 it stops growing, so no run of digits can overflow it, and
        // it stays above the 2^31 limit tested below. The scan itself goes on, to find the end of
        // the number.
        if (value < (uint64_t{1} << 33))
            value = value * 10 + static_cast<uint64_t>(line[end] - '0');
        ++end;
    }
    if (end == at + 1) return false;
    std::string digits(line.substr(at + 1, end - at - 1));
    // The digits are kept as text here, so their length and leading zeros don't matter.
    if (line[at] == '+') {
        fix = {"Write " + digits + " without its sign", at, end, digits};
        return true;
    }
    // Zero has no negative, and a magnitude above 2^31 gets no fix; 2^31 itself is still accepted.
    if (value == 0 || value > (uint64_t{1} << 31)) return false;
    // Unsigned subtraction wraps modulo 2^32: -1 becomes 4294967295 and -2147483648 becomes
    // 2147483648.
    std::string wrapped = std::to_string(static_cast<uint32_t>(0u - static_cast<uint32_t>(value)));
    fix = {"Write -" + digits + " as " + wrapped, at, end, wrapped};
    return true;
}

// A keyword in lower case or misspelt, where the check's hint names it.
bool keywordFix(std::string_view line, size_t at, const std::string& message, Fix& fix) {
    size_t end = at;
    while (end < line.size() && char_class::isIdentifierChar(line[end])) ++end;
    if (end == at) return false;
    std::string word(line.substr(at, end - at));
    std::string keyword = nearestKeyword(word);
    // The nearest keyword is offered only if the message mentions it too, so the fix can't propose
    // something other than the hint.
    if (keyword.empty() || message.find(keyword) == std::string::npos) return false;
    std::string title = keyword == letter_case::upperCase(word)
                            ? "Write the keyword in upper case: " + keyword
                            : "Change " + word + " to " + keyword;
    fix = {title, at, end, keyword};
    return true;
}

// The helpers fill the fix only when they return true, so the first that succeeds decides. Notes
// get no fix, nor do diagnostics that point into another file, since the edit would go to this
// document.
bool fixFor(std::string_view line, const DocumentDiagnostic& found, Fix& fix) {
    if (found.severity == Severity::Note || !found.relatedPath.empty()) return false;
    return equalityFix(line, found.start, fix) ||
           (found.severity == Severity::Error && signFix(line, found.start, fix)) ||
           keywordFix(line, found.start, found.message, fix);
}

// With no list of kinds in the request, every kind is wanted; with a list, at least one entry must
// match.
bool wants(const json& params, const char* kind) {
    const json* only = json_access::path(params, {"context", "only"});
    if (only == nullptr || !only->is_array()) return true;
    std::string wanted = kind;
    for (const json& entry : *only) {
        if (!entry.is_string()) continue;
        const std::string& prefix = entry.get_ref<const std::string&>();
        // An entry matches the kind itself or a parent of it, ending at a dot: "quickfix" matches,
        // "quick" doesn't. The index is in range, as a matching prefix of another size is shorter
        // than the kind.
        if (wanted.compare(0, prefix.size(), prefix) == 0 &&
            (wanted.size() == prefix.size() || wanted[prefix.size()] == '.')) {
            return true;
        }
    }
    return false;
}

bool lineRangeOf(const json& params, int64_t& first, int64_t& last) {
    const json* range = json_access::member(params, "range");
    const json* start = range != nullptr ? json_access::member(*range, "start") : nullptr;
    const json* end = range != nullptr ? json_access::member(*range, "end") : nullptr;
    return start != nullptr && end != nullptr &&
           json_access::integerMember(*start, "line", first) &&
           json_access::integerMember(*end, "line", last);
}

json textEdit(const TextDocument& text, size_t line, size_t start, size_t end,
              const std::string& newText) {
    return {{"range", range(text, line, start, end)}, {"newText", newText}};
}

// Line by line where every changed line stands in the document as the
// preprocessor left it; else the whole fitted text, macros and includes
// expanded, with the fit's comment saying so.
json fitEdits(const FeatureContext& context, const DocumentFit& fit) {
    const Analysis& analysis = context.analysis;
    json edits = json::array();
    // Only under these three conditions does one index mean the same line in the fit, the
    // preprocessed text and the document.
    bool lineByLine = analysis.includes.empty() && fit.lines.size() == analysis.madeLineCount() &&
                      fit.lines.size() == context.text.lineCount();
    for (size_t index = 0; lineByLine && index < fit.lines.size(); ++index) {
        const std::string& fitted = fit.lines[index];
        std::string_view before = analysis.madeLine(index);
        if (fitted == before) continue;
        std::string_view written = context.text.line(index);
        // The fit changes a line that preprocessing had changed already. Replacing it alone would
        // put expanded text over what was written, so the edits gathered so far are dropped for
        // the whole text.
        if (written != before) {
            lineByLine = false;
            break;
        }
        edits.push_back(textEdit(context.text, index, 0, written.size(), fitted));
    }
    if (lineByLine) return edits;
    std::string whole;
    for (const std::string& line : fit.lines) whole += line + "\n";
    whole += fit.closingComment;
    TextPosition end = context.text.end();
    json all = {{"start", {{"line", 0}, {"character", 0}}},
                {"end", {{"line", end.line}, {"character", end.character}}}};
    return json::array({{{"range", all}, {"newText", whole}}});
}

}  // namespace

json codeActions(const FeatureContext& context, const json& params) {
    json actions = json::array();
    if (!wants(params, kQuickFix)) return actions;
    int64_t first = 0;
    int64_t last = 0;
    if (!lineRangeOf(params, first, last)) return actions;
    bool anError = false;
    for (const DocumentDiagnostic& found : context.analysis.diagnostics) {
        // Noted before the range test, so an error outside the requested lines still leads to the
        // offer to fit the program.
        if (found.severity == Severity::Error) anError = true;
        auto line = static_cast<int64_t>(found.line);
        if (line < first || line > last) continue;
        // A fix reads no further than the piece of a long line it is in.
        std::string_view text = context.text.line(found.line);
        Fix fix;
        // The text is cut at the end of the piece but not at its start, so the diagnostic's
        // offsets still hold in it.
        if (!fixFor(text.substr(0, pieceAt(text, found.start).end), found, fix)) continue;
        json edit = textEdit(context.text, found.line, fix.start, fix.end, fix.newText);
        actions.push_back({{"title", fix.title},
                           {"kind", kQuickFix},
                           {"isPreferred", true},
                           {"diagnostics", json::array({diagnostic(context, found)})},
                           {"edit", {{"changes", {{context.uri, json::array({edit})}}}}}});
    }
    if (!anError) return actions;
    const DocumentFit& fit = context.fit();
    if (fit.loadsAsWritten) return actions;
    std::string title = "Fit this program to " + isoDay(context.analysis);
    if (fit.fitted) {
        actions.push_back({{"title", title + " (" + fit.counts + ")"},
                           {"kind", kQuickFix},
                           {"edit", {{"changes", {{context.uri, fitEdits(context, fit)}}}}}});
    } else if (context.disabledActions) {
        actions.push_back(
            {{"title", title}, {"kind", kQuickFix}, {"disabled", {{"reason", fit.refusal}}}});
    }
    return actions;
}
