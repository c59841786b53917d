/*
 * Turns diagnostics into text, either as single lines for a terminal or as a JSON array for other
 * programs. Both forms rest on the same loop, which decodes one code point at a time and copies,
 * escapes or replaces the bytes just read. The line formats pass file and message through the
 * terminal escaper, and the JSON format passes them through the string quoter. Nothing is kept
 * between calls.
 */
#include "check/diagnostic.h"

#include <cstdio>
#include <string_view>

#include "core/utf8.h"

const char* severityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            return "note";
    }
    return "error";
}

namespace {

// Covers U+0080 to U+009F as well as the ASCII controls and DEL, since some terminals obey those
// too: U+009B can start an escape sequence.
bool isControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

void appendEscape(std::string& out, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// Valid UTF-8 stands as it is; each byte that is no UTF-8 becomes U+FFFD, so
// the document is valid JSON whatever bytes the program held.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        size_t start = at;
        uint32_t codePoint = 0;
        if (!utf8::next(text, at, codePoint)) {
            out += "\xEF\xBF\xBD";
        } else if (codePoint == '"' || codePoint == '\\') {
            out += '\\';
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x20 || codePoint == 0x7F) {
            appendEscape(out, "\\u%04x", codePoint);
        } else {
            out.append(text, start, at - start);
        }
    }
    return out + "\"";
}

}  // namespace

std::string shownOnTerminal(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t start = at;
        uint32_t codePoint = 0;
        if (utf8::next(text, at, codePoint) && !isControl(codePoint)) {
            out.append(text, start, at - start);
            continue;
        }
        // Escapes bytes, not code points: U+0085 is stored as C2 85 and comes out as \xc2\x85. A
        // newline becomes \x0a, which keeps a diagnostic on one line.
        for (size_t i = start; i < at; ++i) {
            appendEscape(out, "\\x%02x", static_cast<unsigned char>(text[i]));
        }
    }
    return out;
}

std::string formatDiagnostic(const Diagnostic& diagnostic) {
    return shownOnTerminal(diagnostic.file) + ":" + std::to_string(diagnostic.line) + ":" +
           std::to_string(diagnostic.column) + ": " + severityName(diagnostic.severity) + ": " +
           shownOnTerminal(diagnostic.message);
}

std::string formatReason(const Diagnostic& diagnostic) {
    return shownOnTerminal(diagnostic.file + ":" + std::to_string(diagnostic.line) + ":" +
                           std::to_string(diagnostic.column) + ": " + diagnostic.message);
}

std::string formatJson(const std::vector<Diagnostic>& diagnostics) {
    std::string out = "[";
    for (size_t i = 0; i < diagnostics.size(); ++i) {
        const Diagnostic& d = diagnostics[i];
        out += i == 0 ? "\n" : ",\n";
        out += "{\"file\": " + jsonString(d.file) + ", \"line\": " + std::to_string(d.line) +
               ", \"column\": " + std::to_string(d.column) + ", \"severity\": \"" +
               severityName(d.severity) + "\", \"message\": " + jsonString(d.message) + "}";
    }
    // An empty list gives [] on one line; otherwise the bracket closes on its own line.
    return out + (diagnostics.empty() ? "]\n" : "\n]\n");
}
