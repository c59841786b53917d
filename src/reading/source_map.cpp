/*
 * Watches the preprocessor run and records which source file, line and text each output line came
 * from, and where each message arose. The callbacks keep a stack of open files, and lineWritten()
 * turns its top entry into runs, pieces and stored text. These stay sorted because output lines
 * are numbered upwards, so the lookups can use binary search. Each callback takes the pending
 * messages first, so that they are placed by the state in force when they were printed.
 */
#include "reading/source_map.h"

#include <algorithm>

#include "core/console.h"
#include "lang/messages.h"
#include "prep/preprocessor.h"

namespace {

// The preprocessor's messages run together; each begins with its prefix.
std::vector<std::string> splitMessages(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        // Searches from start + 1 so as not to find the prefix of the message in hand again.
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
const SourceMap::OpenFile* SourceMap::fileBeingRead() const {
    for (auto file = openFiles.rbegin(); file != openFiles.rend(); ++file) {
        if (file->line > 0) return &*file;
    }
    return nullptr;
}

PreprocessMessage SourceMap::messageNow(const std::string& text) const {
    const OpenFile* file = fileBeingRead();
    if (file == nullptr) {
        return PreprocessMessage{SourceLine{sourcePath, 1, "", 0}, {}, written, text};
    }
    const std::string& before = file->pieceBefore;
    return PreprocessMessage{
        SourceLine{files[file->file], file->line, file->text, file->pieceStart},
        LineExcerpt{before + file->text, file->pieceStart - before.size()}, written, text};
}

// Valid only for an output line already written. The first line written always opens a run at 0,
// so there is a run to step back to.
const SourceMap::Run& SourceMap::runOf(size_t outputLine) const {
    auto after = std::upper_bound(runs.begin(), runs.end(), outputLine,
                                  [](size_t at, const Run& run) { return at < run.firstOutput; });
    return *(after - 1);
}

int SourceMap::lineOf(size_t outputLine) const {
    const Run& run = runOf(outputLine);
    if (piecesOf(outputLine) != nullptr) return run.firstLine;
    return run.firstLine + static_cast<int>(outputLine - run.firstOutput);
}

SourceLine SourceMap::line(size_t outputLine) const {
    return SourceLine{fileOf(outputLine), lineOf(outputLine), textOf(outputLine),
                      pieceStartOf(outputLine)};
}

// The excerpt begins where the piece before ends, so that a column of the
// piece falls where it should even if a NUL cut the text kept of that one.
// Where an included file's lines stand between two pieces (the second was
// an include line), the excerpt does without the first.
LineExcerpt SourceMap::excerptOf(size_t outputLine) const {
    LineExcerpt excerpt{textOf(outputLine), pieceStartOf(outputLine)};
    if (outputLine > 0 && isNextPiece(outputLine - 1, outputLine)) {
        std::string before = textOf(outputLine - 1);
        excerpt.start -= before.size();
        excerpt.text.insert(0, before);
    }
    if (isNextPiece(outputLine, outputLine + 1)) excerpt.text += textOf(outputLine + 1);
    return excerpt;
}

bool SourceMap::isNextPiece(size_t outputLine, size_t next) const {
    // The last output line has no successor, and runOf() must not be asked about one. The start
    // must also lie exactly one piece further on, which separates a true continuation from another
    // reading of the same line.
    return next < written &&
           pieceStartOf(next) == pieceStartOf(outputLine) + Preprocessor::kLongestPiece &&
           runOf(next).file == runOf(outputLine).file && lineOf(next) == lineOf(outputLine);
}

std::vector<size_t> SourceMap::linesWithText() const {
    std::vector<size_t> lines;
    lines.reserve(textsOf.size());
    for (const TextOf& text : textsOf) lines.push_back(text.outputLine);
    return lines;
}

std::string SourceMap::textOf(size_t outputLine) const { return std::string(textView(outputLine)); }

// Lines without text have no entry and give an empty view. The view points into `texts`, so it
// must not be kept while lines are still being written.
std::string_view SourceMap::textView(size_t outputLine) const {
    auto found =
        std::lower_bound(textsOf.begin(), textsOf.end(), outputLine,
                         [](const TextOf& text, size_t at) { return text.outputLine < at; });
    if (found == textsOf.end() || found->outputLine != outputLine) return {};
    return std::string_view(texts).substr(found->start, found->length);
}

const SourceMap::Pieces* SourceMap::piecesOf(size_t outputLine) const {
    auto after =
        std::upper_bound(pieces.begin(), pieces.end(), outputLine,
                         [](size_t at, const Pieces& run) { return at < run.firstOutput; });
    if (after == pieces.begin()) return nullptr;
    const Pieces& run = *(after - 1);
    // The search finds the nearest run that begins at or before the line, which may have ended
    // already: one from 5 with count 3 covers 5 to 7, not 8. Null means a whole line or the first
    // piece of one.
    return outputLine < run.firstOutput + run.count ? &run : nullptr;
}

size_t SourceMap::pieceStartOf(size_t outputLine) const {
    const Pieces* run = piecesOf(outputLine);
    if (run == nullptr) return 0;
    return run->firstStart + (outputLine - run->firstOutput) * Preprocessor::kLongestPiece;
}

// A file opened again under the same path keeps its number, so runs can compare files by number.
uint32_t SourceMap::numberOf(const char* path) {
    auto [found, isNew] = fileNumbers.try_emplace(path, static_cast<uint32_t>(files.size()));
    if (isNew) files.emplace_back(path);
    return found->second;
}

void SourceMap::takeMessages() {
    // Text still buffered must reach the captured string before its size is compared, or it would
    // be placed at a later line.
    console::flush();
    if (console.size() == consoleTaken) return;
    for (const std::string& text : splitMessages(console.substr(consoleTaken))) {
        messages.push_back(messageNow(text));
    }
    consoleTaken = console.size();
}

void SourceMap::fileOpened(const char* path) {
    takeMessages();
    openFiles.emplace_back();
    openFiles.back().file = numberOf(path);
}

void SourceMap::lineRead(const char* text, size_t pieceStart) {
    takeMessages();
    OpenFile& file = openFiles.back();
    if (pieceStart == 0) {
        file.line += 1;
        file.pieceBefore.clear();
    } else {
        // A later piece leaves the line number alone. Its predecessor must be saved here, before
        // the text is replaced below.
        file.pieceBefore = std::move(file.text);
    }
    file.pieceStart = pieceStart;
    file.text = text;
}

// The output line written last was a piece after a line's first.
bool SourceMap::lastWasPiece() const {
    return !pieces.empty() && pieces.back().firstOutput + pieces.back().count == written;
}

bool SourceMap::lineGoesOn(const OpenFile& from) const {
    return !runs.empty() && runs.back().file == from.file && !lastWasPiece() &&
           runs.back().firstLine + static_cast<int>(written - runs.back().firstOutput) == from.line;
}

bool SourceMap::pieceGoesOn(const OpenFile& from) const {
    return lastWasPiece() && runs.back().file == from.file && runs.back().firstLine == from.line &&
           pieces.back().firstStart + pieces.back().count * Preprocessor::kLongestPiece ==
               from.pieceStart;
}

void SourceMap::lineWritten() {
    takeMessages();
    const OpenFile& from = openFiles.back();
    if (from.pieceStart == 0) {
        if (!lineGoesOn(from)) runs.push_back(Run{written, from.file, from.line});
    } else if (pieceGoesOn(from)) {
        ++pieces.back().count;
    } else {
        // Pieces get a run of their own as well, so that lineOf() finds their source line as its
        // first line.
        runs.push_back(Run{written, from.file, from.line});
        pieces.push_back(Pieces{written, 1, from.pieceStart});
    }
    if (!from.text.empty()) {
        textsOf.push_back(TextOf{written, texts.size(), from.text.size()});
        texts += from.text;
    }
    // Comes last, since the entries above use the count as this line's own number.
    ++written;
}

void SourceMap::fileClosed() {
    // Taken while the file is still on the stack, so that its last messages are placed in it and
    // not in the file that included it.
    takeMessages();
    openFiles.pop_back();
}

void SourceMap::lineFailed() {
    takeMessages();
    ++linesPassedOver;
    // Set at the first failure only, after its messages were taken, so they fall inside the part
    // that preprocessPrivately() keeps.
    if (interpretersPart == std::string::npos) interpretersPart = consoleTaken;
}
