#include <cstdio>
#include <cstring>
#include <string>

#include "app/interpreter.h"
#include "core/console.h"
#include "prep/preprocessor.h"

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

// Reads the file whole; a chunk holding a NUL byte contributes only the bytes
// before it. False when the text would pass the bound.
bool readProgramText(std::FILE* file, std::string& text) {
    char chunk[kReadChunk];
    while (std::fgets(chunk, sizeof chunk, file) != nullptr) {
        size_t length = std::strlen(chunk);
        if (text.size() + length >= kMaxProgramText) {
            console::print("ERROR, the preprocessed program is larger than %ld bytes",
                           static_cast<long>(kMaxProgramText - 1));
            return false;
        }
        text.append(chunk, length);
    }
    return true;
}

}  // namespace

bool Interpreter::loadProgram(const char* sourcePath) {
    TextNode outputPath;
    formOutputPath(outputPath, sourcePath);
    if (outputPath.text() == nullptr) return false;
    {
        Preprocessor preprocessor;
        if (!preprocessor.preprocessFile(sourcePath, outputPath.text())) return false;
    }
    std::FILE* file = std::fopen(outputPath.text(), "rt");
    if (file == nullptr) return false;
    std::string text;
    bool complete = readProgramText(file, text);
    std::fclose(file);
    return complete && parseProgramText(text.data());
}

bool Interpreter::parseProgramText(char* text) {
    lineNumber = 0;
    char* lineStart = text;
    for (char* byte = text;; ++byte) {
        if (*byte == '\r') {
            *byte = '\0';
        } else if (*byte == '\n' || *byte == '\0') {
            bool lastLine = *byte == '\0';
            *byte = '\0';
            lineNumber = static_cast<int32_t>(static_cast<uint32_t>(lineNumber) + 1u);
            if (!parseLine(lineStart)) {
                console::print("ERROR in line %ld : user lacks knowledge, probably\n>> \"%s\"",
                               static_cast<long>(lineNumber), lineStart);
                return false;
            }
            if (lastLine) return true;
            lineStart = byte + 1;
        }
    }
}

bool Interpreter::parseLine(char* line) {
    cursor = line;
    skipBlanks();
    char* comment = std::strstr(line, "//");
    if (comment != nullptr) *comment = '\0';
    if (*cursor == '\0') return true;
    parseDepth = 0;
    return parseInstruction(&program) != nullptr;
}
