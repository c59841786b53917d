#include "reading/source_map.h"

#include <algorithm>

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
        if (file->line > 0) return SourceLine{files[file->file], file->line, file->text};
    }
    return SourceLine{sourcePath, 1, ""};
}

const SourceMap::Run& SourceMap::runOf(size_t outputLine) const {
    auto after = std::upper_bound(runs.begin(), runs.end(), outputLine,
                                  [](size_t at, const Run& run) { return at < run.firstOutput; });
    return *(after - 1);
}

int SourceMap::lineOf(size_t outputLine) const {
    const Run& run = runOf(outputLine);
    return run.firstLine + static_cast<int>(outputLine - run.firstOutput);
}

SourceLine SourceMap::line(size_t outputLine) const {
    return SourceLine{fileOf(outputLine), lineOf(outputLine), textOf(outputLine)};
}

std::vector<size_t> SourceMap::linesWithText() const {
    std::vector<size_t> lines;
    lines.reserve(textsOf.size());
    for (const TextOf& text : textsOf) lines.push_back(text.outputLine);
    return lines;
}

std::string SourceMap::textOf(size_t outputLine) const { return std::string(textView(outputLine)); }

std::string_view SourceMap::textView(size_t outputLine) const {
    auto found =
        std::lower_bound(textsOf.begin(), textsOf.end(), outputLine,
                         [](const TextOf& text, size_t at) { return text.outputLine < at; });
    if (found == textsOf.end() || found->outputLine != outputLine) return {};
    return std::string_view(texts).substr(found->start, found->length);
}

uint32_t SourceMap::numberOf(const char* path) {
    auto [found, isNew] = fileNumbers.try_emplace(path, static_cast<uint32_t>(files.size()));
    if (isNew) files.emplace_back(path);
    return found->second;
}

void SourceMap::takeMessages() {
    console::flush();
    if (console.size() == consoleTaken) return;
    for (const std::string& text : splitMessages(console.substr(consoleTaken))) {
        messages.push_back({currentLine(), written, text});
    }
    consoleTaken = console.size();
}

void SourceMap::fileOpened(const char* path) {
    takeMessages();
    openFiles.push_back(OpenFile{numberOf(path), 0, ""});
}

void SourceMap::lineRead(const char* text) {
    takeMessages();
    openFiles.back().line += 1;
    openFiles.back().text = text;
}

void SourceMap::lineWritten() {
    takeMessages();
    const OpenFile& from = openFiles.back();
    bool goesOn =
        !runs.empty() && runs.back().file == from.file &&
        runs.back().firstLine + static_cast<int>(written - runs.back().firstOutput) == from.line;
    if (!goesOn) runs.push_back(Run{written, from.file, from.line});
    if (!from.text.empty()) {
        textsOf.push_back(TextOf{written, texts.size(), from.text.size()});
        texts += from.text;
    }
    ++written;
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
