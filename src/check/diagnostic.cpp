#include "check/diagnostic.h"

#include <cstdio>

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

std::string formatDiagnostic(const Diagnostic& diagnostic) {
    return diagnostic.file + ":" + std::to_string(diagnostic.line) + ":" +
           std::to_string(diagnostic.column) + ": " + severityName(diagnostic.severity) + ": " +
           diagnostic.message;
}

namespace {

// Programs may hold any byte; a byte that is not valid text is written as a
// \u escape of its own value, so the document stays valid JSON.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string formatJson(const std::vector<Diagnostic>& diagnostics) {
    std::string out = "[";
    for (size_t i = 0; i < diagnostics.size(); ++i) {
        const Diagnostic& d = diagnostics[i];
        out += i == 0 ? "\n" : ",\n";
        out += "{\"file\": " + jsonString(d.file) + ", \"line\": " + std::to_string(d.line) +
               ", \"column\": " + std::to_string(d.column) + ", \"severity\": \"" +
               severityName(d.severity) + "\", \"message\": " + jsonString(d.message) + "}";
    }
    return out + (diagnostics.empty() ? "]\n" : "\n]\n");
}
