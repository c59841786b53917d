#pragma once

#include <functional>
#include <string>

#include "lsp/analysis.h"
#include "lsp/json_access.h"
#include "lsp/text_document.h"

// What each request of the protocol answers about one open document, from
// its analysis. The results are the protocol's own JSON shapes.
struct FeatureContext {
    const std::string& uri;
    const TextDocument& text;
    const Analysis& analysis;
    // The fit is made only when a feature asks for it.
    std::function<const DocumentFit&()> fit;
    bool snippets = false;
    bool disabledActions = false;
};

// The diagnostics as the text of a JSON array.
std::string publishedDiagnostics(const FeatureContext& context);
json hover(const FeatureContext& context, const TextPosition& position);
json completion(const FeatureContext& context, const TextPosition& position);
json codeActions(const FeatureContext& context, const json& params);
json definition(const FeatureContext& context, const TextPosition& position);
json documentSymbols(const FeatureContext& context);

// Shared by the features.
namespace feature_support {

json range(const TextDocument& text, size_t line, size_t start, size_t end);
std::string diagnosticText(const FeatureContext& context, const DocumentDiagnostic& found);
json diagnostic(const FeatureContext& context, const DocumentDiagnostic& found);

// The macro whose call covers the byte, when there is one.
const MacroDefinition* macroCalledAt(const Analysis& analysis, std::string_view line, size_t byte,
                                     size_t& callStart);

std::string isoDay(const Analysis& analysis);

}  // namespace feature_support
