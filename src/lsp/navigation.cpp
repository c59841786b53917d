#include <set>

#include "lang/letter_case.h"
#include "lsp/features.h"
#include "lsp/line_piece.h"
#include "lsp/uri.h"

using namespace feature_support;

namespace {

// The protocol's kinds of symbol.
constexpr int kFunctionSymbol = 12;
constexpr int kVariableSymbol = 13;
constexpr int kConstantSymbol = 14;

json location(const std::string& uri, const json& range) {
    return {{"uri", uri}, {"range", range}};
}

json symbol(const FeatureContext& context, const std::string& name, int kind,
            const std::string& detail, size_t line, size_t start, size_t end) {
    json range = feature_support::range(context.text, line, start, end);
    std::string_view text = context.text.line(line);
    return {{"name", name},
            {"detail", detail},
            {"kind", kind},
            {"range", feature_support::range(context.text, line, 0, text.size())},
            {"selectionRange", range}};
}

// From the label or the keyword to the end of the line, or of its piece of
// a long line, in the document or in the included file the line was made
// from.
json lineLocation(const FeatureContext& context, size_t made) {
    const Analysis& analysis = context.analysis;
    ReadLine reached = analysis.readMadeLine(made);
    size_t start = reached.labelled ? reached.labelStart : reached.instructions.front().start;
    MadeFrom from = analysis.madeFrom(made);
    if (from.inDocument) {
        LinePiece piece = pieceAt(context.text.line(from.line), start);
        return location(context.uri, range(context.text, from.line, start, piece.end));
    }
    // The file is not open: its characters are taken to be its bytes.
    json at = {{"line", from.line}, {"character", start}};
    return location(uri::ofPath(from.fullPath), {{"start", at}, {"end", at}});
}

}  // namespace

// A literal GOTO or GOSUB target to its line, a macro call to its
// definition, an include to its file.
json definition(const FeatureContext& context, const TextPosition& position) {
    const Analysis& analysis = context.analysis;
    auto lineIndex = static_cast<size_t>(std::max<int64_t>(position.line, 0));
    std::string_view line = context.text.line(lineIndex);
    size_t byte = byteOffsetOfUnits(line, position.character);
    ReadLine read;
    if (analysis.readLineAt(lineIndex, byte, read)) {
        for (const ReadJump& jump : read.jumps) {
            if (byte < jump.start || byte > jump.end) continue;
            size_t target = 0;
            if (!analysis.lineNumbered(jump.target, target)) return nullptr;
            return lineLocation(context, target);
        }
    }
    size_t callStart = 0;
    if (const MacroDefinition* macro = macroCalledAt(analysis, line, byte, callStart)) {
        return location(context.uri, range(context.text, macro->line, macro->start, macro->end));
    }
    for (const IncludeLine& include : analysis.includes) {
        if (include.line != lineIndex || byte < include.start || byte > include.end) continue;
        json top = {{"line", 0}, {"character", 0}};
        return location(uri::ofPath(include.fullPath), {{"start", top}, {"end", top}});
    }
    return nullptr;
}

// LINE labels, macros and declared names, each where it is first written.
json documentSymbols(const FeatureContext& context) {
    const Analysis& analysis = context.analysis;
    json symbols = json::array();
    std::set<std::string> names;
    for (size_t made = 0; made < analysis.madeLineCount(); ++made) {
        size_t index = 0;
        if (!analysis.documentLineOf(made, index)) continue;
        ReadLine read = analysis.readMadeLine(made);
        if (read.labelled) {
            symbols.push_back(symbol(context, "LINE " + std::to_string(read.number),
                                     kConstantSymbol, "label", index, read.labelStart,
                                     read.labelEnd));
        }
        for (const ReadName& name : read.names) {
            if (!name.declared || !names.insert(letter_case::upperCase(name.text)).second) continue;
            symbols.push_back(
                symbol(context, name.text, kVariableSymbol, "name", index, name.start, name.end));
        }
    }
    std::set<std::string> macros;
    for (const MacroDefinition& macro : analysis.macros) {
        if (macro.name.empty() || !macros.insert(macro.name).second) continue;
        symbols.push_back(symbol(context, macro.name, kFunctionSymbol, macro.body, macro.line,
                                 macro.start, macro.end));
    }
    return symbols;
}
