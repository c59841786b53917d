/*
 * Holds what the features share: turning byte offsets into protocol ranges, writing diagnostics as
 * JSON, and finding the macro call at a byte. diagnosticText is the one place where a diagnostic
 * takes its protocol shape; publishedDiagnostics joins its texts into an array, and diagnostic
 * parses one back into a JSON value for use inside a larger answer.
 */
#include <algorithm>

#include "lsp/features.h"
#include "lsp/line_piece.h"
#include "lsp/uri.h"

namespace feature_support {

json range(const TextDocument& text, size_t line, size_t start, size_t end) {
    TextPosition from = text.positionOf(line, start);
    // An end before the start is raised to it, so the range may be empty but never runs backwards.
    TextPosition to = text.positionOf(line, std::max(start, end));
    return {{"start", {{"line", from.line}, {"character", from.character}}},
            {"end", {{"line", to.line}, {"character", to.character}}}};
}

namespace {

std::string positionText(const TextPosition& at) {
    return "{\"line\":" + std::to_string(at.line) +
           ",\"character\":" + std::to_string(at.character) + "}";
}

std::string rangeText(const TextPosition& from, const TextPosition& to) {
    return "{\"start\":" + positionText(from) + ",\"end\":" + positionText(to) + "}";
}

}  // namespace

// Written as text at once: a long program's diagnostics run into thousands,
// and a JSON value for each costs more than the check that found them.
std::string diagnosticText(const FeatureContext& context, const DocumentDiagnostic& found) {
    // The protocol's numbers: 1 for an error, 2 for a warning, 3 for information.
    int severity = found.severity == Severity::Error     ? 1
                   : found.severity == Severity::Warning ? 2
                                                         : 3;
    TextPosition from = context.text.positionOf(found.line, found.start);
    TextPosition to = context.text.positionOf(found.line, std::max(found.start, found.end));
    std::string text =
        "{\"range\":" + rangeText(from, to) + ",\"severity\":" + std::to_string(severity) +
        ",\"source\":\"glommerax\",\"message\":" + json_access::textOf(found.message);
    if (!found.relatedPath.empty()) {
        TextPosition at{std::max(found.relatedLine - 1, 0), std::max(found.relatedColumn - 1, 0)};
        text += ",\"relatedInformation\":[{\"location\":{\"uri\":" +
                json_access::textOf(uri::ofPath(found.relatedPath)) +
                ",\"range\":" + rangeText(at, at) + "},\"message\":\"the problem is here\"}]";
    }
    return text + "}";
}

json diagnostic(const FeatureContext& context, const DocumentDiagnostic& found) {
    // With exceptions turned off, text that doesn't parse gives a discarded value instead of
    // throwing.
    return json::parse(diagnosticText(context, found), nullptr, false);
}

// A call is the macro's name followed at once by its parenthesis, within
// one piece of a long line; names need no boundary before them, and the
// first definition of a name counts.
const MacroDefinition* macroCalledAt(const Analysis& analysis, std::string_view line, size_t byte,
                                     size_t& callStart) {
    LinePiece piece = pieceAt(line, byte);
    line = line.substr(0, piece.end);
    for (const MacroDefinition& macro : analysis.macros) {
        size_t size = macro.name.size();
        if (size == 0) continue;
        // The earliest start from which the name still covers the byte: for a name of 3 bytes and
        // byte 5 that is 3. The test before the subtraction keeps the unsigned value from wrapping
        // near the start of the line.
        size_t first = std::max(byte + 1 >= size ? byte + 1 - size : 0, piece.start);
        // The strict bound on the line's size leaves room for the parenthesis read after the name.
        for (size_t start = first; start <= byte && start + size < line.size(); ++start) {
            if (line.compare(start, size, macro.name) == 0 && line[start + size] == '(') {
                callStart = start;
                return &macro;
            }
        }
    }
    return nullptr;
}

std::string isoDay(const Analysis& analysis) { return isoDate(analysis.date); }

}  // namespace feature_support

std::string publishedDiagnostics(const FeatureContext& context) {
    std::string shown = "[";
    for (const DocumentDiagnostic& found : context.analysis.diagnostics) {
        // Longer than the opening bracket means an item is already there, so a comma is due.
        if (shown.size() > 1) shown += ',';
        shown += feature_support::diagnosticText(context, found);
    }
    return shown + "]";
}
