#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/text_node.h"
#include "driver/instruction_places.h"
#include "driver/program_text.h"
#include "interp/code.h"
#include "interp/instruction.h"
#include "lang/messages.h"
#include "lang/parsed_line.h"
#include "prep/preprocessor.h"
#include "state/interpreter.h"

namespace {

// The program text grows as needed up to the bound the preprocessor also
// keeps (and its terminating NUL); past it the load fails before memory runs
// short.
constexpr size_t kMaxProgramText = Preprocessor::kMaxOutputSize + 1;
constexpr int kReadChunk = 1024;

// The source path followed by a comma and "opp", beside the source.
void formOutputPath(TextNode& outputPath, const char* sourcePath) {
    outputPath.format("%s.opp", sourcePath);
    char* path = outputPath.text();
    if (path == nullptr) return;
    char* lastStop = std::strrchr(path, '.');
    if (lastStop != nullptr) *lastStop = ',';
}

bool reportTooLarge() {
    console::print(messages::kProgramTooLarge, static_cast<long>(kMaxProgramText - 1));
    return false;
}

// Reads the file piece by piece; a piece holding a NUL byte contributes only
// the bytes before it. False when the text would pass the bound.
bool readProgramTextByPieces(std::FILE* file, std::string& text) {
    char chunk[kReadChunk];
    while (std::fgets(chunk, sizeof chunk, file) != nullptr) {
        size_t length = std::strlen(chunk);
        if (text.size() + length >= kMaxProgramText) return reportTooLarge();
        text.append(chunk, length);
    }
    return true;
}

}  // namespace

// Reads the file whole in as few reads as its size allows, up to one byte
// past the bound. Only a file holding a NUL byte, which no preprocessed
// program does, is read again by pieces, whose NULs cut them short.
bool readProgramText(std::FILE* file, std::string& text) {
    struct stat status {};
    size_t expected = fstat(fileno(file), &status) == 0 && status.st_size > 0
                          ? static_cast<size_t>(status.st_size)
                          : 0;
    size_t length = 0;
    text.resize(std::min(expected + 1, kMaxProgramText));
    for (;;) {
        length += std::fread(text.data() + length, 1, text.size() - length, file);
        if (length < text.size() || text.size() == kMaxProgramText) break;
        text.resize(std::min(text.size() * 2, kMaxProgramText));
    }
    text.resize(length);
    if (std::ferror(file) != 0) return true;
    if (std::memchr(text.data(), '\0', length) != nullptr) {
        text.clear();
        std::rewind(file);
        return readProgramTextByPieces(file, text);
    }
    if (length >= kMaxProgramText) return reportTooLarge();
    return true;
}

namespace {

// What a parse of the whole text does with each line besides parsing it.
struct KeepRecords {
    void lineBegins(uint32_t /*textLine*/, const char* /*line*/) {}
    void lineParsed() {}
};

// Whether the text parses, and what parsing it prints, is all there is to
// know: each line's records go as in a load.
struct KeepNothing {
    Interpreter& interpreter;

    void lineBegins(uint32_t /*textLine*/, const char* /*line*/) {}
    void lineParsed() { interpreter.program.deleteAll(); }
};

// A load lays out each line's instruction as code at once and lets its
// record go, so that a long program never holds its records all at once.
struct KeepCode {
    Interpreter& interpreter;
    InstructionPlaces* places;

    void lineBegins(uint32_t textLine, const char* line) {
        if (places != nullptr) places->lineBegins(textLine, line);
    }
    void lineParsed() {
        for (ListNode* node = interpreter.program.head; node != nullptr; node = node->next) {
            programCode.append(*static_cast<const Instruction*>(node), places);
        }
        interpreter.program.deleteAll();
    }
};

// A line whose comment is cut off already.
bool parseLineWithoutComment(Interpreter& parser, char* line) {
    parser.cursor = line;
    parser.skipBlanks();
    if (*parser.cursor == '\0') return true;
    parser.parseDepth = 0;
    return parser.parseInstruction(&parser.program) != nullptr;
}

size_t lineFeedsIn(const char* text, const char* end) {
    size_t count = 0;
    for (const char* at = text;; ++at, ++count) {
        at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (at == nullptr) return count;
    }
}

// A carriage return ends what the parser sees of its line, but not the
// line: only a line feed, or the text's end, does that.
template <class Keep>
bool parseLines(Interpreter& parser, char* text, Keep keep) {
    parser.lineNumber = 0;
    // LINE labels change the line number, not the line of the text.
    uint32_t textLine = 0;
    for (char* lineStart = text;; keep.lineParsed(), ++textLine) {
        char* lineEnd = strchrnul(lineStart, '\n');
        bool lastLine = *lineEnd == '\0';
        *lineEnd = '\0';
        lineStart[parsedLength(lineStart)] = '\0';
        parser.lineNumber = static_cast<int32_t>(static_cast<uint32_t>(parser.lineNumber) + 1u);
        keep.lineBegins(textLine, lineStart);
        if (!parseLineWithoutComment(parser, lineStart)) {
            parser.reportUnparsedLine(lineStart);
            return false;
        }
        if (lastLine) {
            keep.lineParsed();
            return true;
        }
        lineStart = lineEnd + 1;
    }
}

}  // namespace

std::string preprocessedPathOf(const char* sourcePath) { return std::string(sourcePath) + ",opp"; }

bool Interpreter::loadProgram(const char* sourcePath) {
    programCode.clear();
    TextNode outputPath;
    formOutputPath(outputPath, sourcePath);
    if (outputPath.text() == nullptr) return false;
    {
        Preprocessor preprocessor;
        preprocessor.observer = preprocessObserver;
        if (!preprocessor.preprocessFile(sourcePath, outputPath.text())) return false;
    }
    std::FILE* file = std::fopen(outputPath.text(), "rt");
    if (file == nullptr) return false;
    std::string text;
    bool complete = readProgramText(file, text);
    std::fclose(file);
    return complete && loadProgramText(text.data(), text.size());
}

bool Interpreter::loadProgramText(char* text, size_t length) {
    programCode.clear();
    // Room for an entry a line at once: the code then never holds its old
    // and its new array together while it grows.
    programCode.reserve(lineFeedsIn(text, text + length) + 1);
    ParseObserver* parseObserver = observer;
    if (instructionPlaces != nullptr) observer = instructionPlaces;
    bool loaded = parseLines(*this, text, KeepCode{*this, instructionPlaces});
    observer = parseObserver;
    return loaded;
}

bool Interpreter::parseProgramText(char* text) { return parseLines(*this, text, KeepRecords{}); }

bool Interpreter::parsesAsProgramText(char* text) {
    return parseLines(*this, text, KeepNothing{*this});
}

void Interpreter::reportUnparsedLine(const char* line) const {
    console::print(messages::kLineNotUnderstood, static_cast<long>(lineNumber), line);
}

bool Interpreter::parseLine(char* line) {
    line[parsedLength(line)] = '\0';
    return parseLineWithoutComment(*this, line);
}
