#include "reading/source_map.h"

#include "core/console.h"
#include "lang/messages.h"

namespace {

// The preprocessor's messages run together; each begins with its prefix.
std::vector<std::string> splitMessages(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t next = text.find(messages::kPreprocessorError, start + 1);
        if (next == std::string::npos) next = text.size();
        parts.push_back(text.substr(start, next - start));
        start = next;
    }
    return parts;
}

}  // namespace

SourceMap::SourceMap(const std::string& source, std::string& capturedConsole)
    : sourcePath(source), console(capturedConsole) {}

// A file that has not given a line yet (one that could not be read) is
// reported at the line that included it.
SourceLine SourceMap::currentLine() const {
    for (auto file = openFiles.rbegin(); file != openFiles.rend(); ++file) {
        if (file->line > 0) return *file;
    }
    return SourceLine{sourcePath, 1, ""};
}

void SourceMap::takeMessages() {
    console::flush();
    if (console.size() == consoleTaken) return;
    for (const std::string& text : splitMessages(console.substr(consoleTaken))) {
        messages.push_back({currentLine(), lines.size(), text});
    }
    consoleTaken = console.size();
}

void SourceMap::fileOpened(const char* path) {
    takeMessages();
    openFiles.push_back(SourceLine{path, 0, ""});
}

void SourceMap::lineRead(const char* text) {
    takeMessages();
    openFiles.back().line += 1;
    openFiles.back().text = text;
}

void SourceMap::lineWritten() {
    takeMessages();
    lines.push_back(openFiles.back());
}

void SourceMap::fileClosed() {
    takeMessages();
    openFiles.pop_back();
}

void SourceMap::lineFailed() {
    takeMessages();
    ++linesPassedOver;
    if (interpretersPart == std::string::npos) interpretersPart = consoleTaken;
}
