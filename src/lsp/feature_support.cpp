#include <algorithm>

#include "lsp/features.h"
#include "lsp/uri.h"

namespace feature_support {

json range(const TextDocument& text, size_t line, size_t start, size_t end) {
    TextPosition from = text.positionOf(line, start);
    TextPosition to = text.positionOf(line, std::max(start, end));
    return {{"start", {{"line", from.line}, {"character", from.character}}},
            {"end", {{"line", to.line}, {"character", to.character}}}};
}

json diagnostic(const FeatureContext& context, const DocumentDiagnostic& found) {
    int severity = found.severity == Severity::Error     ? 1
                   : found.severity == Severity::Warning ? 2
                                                         : 3;
    json shown = {{"range", range(context.text, found.line, found.start, found.end)},
                  {"severity", severity},
                  {"source", "glommerax"},
                  {"message", found.message}};
    if (!found.relatedPath.empty()) {
        int64_t line = std::max(found.relatedLine - 1, 0);
        int64_t column = std::max(found.relatedColumn - 1, 0);
        json at = {{"line", line}, {"character", column}};
        std::string path = found.relatedPath;
        shown["relatedInformation"] = json::array(
            {{{"location", {{"uri", uri::ofPath(path)}, {"range", {{"start", at}, {"end", at}}}}},
              {"message", "the problem is here"}}});
    }
    return shown;
}

// A call is the macro's name followed at once by its parenthesis; names
// need no boundary before them, and the first definition of a name counts.
const MacroDefinition* macroCalledAt(const Analysis& analysis, std::string_view line, size_t byte,
                                     size_t& callStart) {
    for (const MacroDefinition& macro : analysis.macros) {
        size_t size = macro.name.size();
        if (size == 0) continue;
        size_t first = byte + 1 >= size ? byte + 1 - size : 0;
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

json publishedDiagnostics(const FeatureContext& context) {
    json shown = json::array();
    for (const DocumentDiagnostic& found : context.analysis.diagnostics) {
        shown.push_back(feature_support::diagnostic(context, found));
    }
    return shown;
}
