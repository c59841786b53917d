#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "driver/program_text.h"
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

std::string preprocessedPathOf(const char* sourcePath) { return std::string(sourcePath) + ",opp"; }

bool Interpreter::loadProgram(const char* sourcePath) {
    std::string outputPath = preprocessedPathOf(sourcePath);
    {
        Preprocessor preprocessor;
        if (!preprocessor.preprocessFile(sourcePath, outputPath.c_str())) return false;
    }
    std::FILE* file = std::fopen(outputPath.c_str(), "rt");
    if (file == nullptr) return false;
    std::string text;
    bool complete = readProgramText(file, text);
    std::fclose(file);
    return complete && parseProgramText(text.data());
}

// Only a line feed, or the text's end, ends a line; a carriage return or a
// comment ends only what the parser sees of it.
bool Interpreter::parseProgramText(char* text) {
    lineNumber = 0;
    for (char* lineStart = text;;) {
        char* lineEnd = strchrnul(lineStart, '\n');
        bool lastLine = *lineEnd == '\0';
        *lineEnd = '\0';
        lineNumber = static_cast<int32_t>(static_cast<uint32_t>(lineNumber) + 1u);
        if (!parseLine(lineStart)) {
            reportUnparsedLine(lineStart);
            return false;
        }
        if (lastLine) return true;
        lineStart = lineEnd + 1;
    }
}

void Interpreter::reportUnparsedLine(const char* line) const {
    console::print(messages::kLineNotUnderstood, static_cast<long>(lineNumber), line);
}

bool Interpreter::parseLine(char* line) {
    cursor = line;
    skipBlanks();
    line[parsedLength(line)] = '\0';
    if (*cursor == '\0') return true;
    parseDepth = 0;
    return parseInstruction(&program) != nullptr;
}
