#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "prep/preprocess_observer.h"

// Where a line of the preprocessed text was written: the file and line it
// was made from, and that line as it stands in the file.
struct SourceLine {
    std::string file;
    int line = 1;
    std::string text;
};

// A message the preprocessor printed, with the line it was printing for.
struct PreprocessMessage {
    SourceLine where;
    // The number of output lines written before it: where it sorts among
    // the problems of the preprocessed lines.
    size_t outputLine = 0;
    std::string text;
};

// Follows a preprocessing run and records, for every output line, the file
// line it came from: each line read yields one output line, except an
// include line, whose own output follows the included file's lines. The
// console must be captured into `console` while the run goes on, so that
// each message can be given the line it was printed for.
class SourceMap : public PreprocessObserver {
public:
    SourceMap(const std::string& sourcePath, std::string& console);

    void fileOpened(const char* path) override;
    void lineRead(const char* text) override;
    void lineWritten() override;
    void fileClosed() override;
    void lineFailed() override;

    // Takes what the console printed since the last look.
    void takeMessages();

    // The number of output lines, and where one of them was made.
    size_t lineCount() const { return written; }
    SourceLine line(size_t outputLine) const;
    // Its file and line alone, for what is asked of many lines.
    const std::string& fileOf(size_t outputLine) const { return files[runOf(outputLine).file]; }
    int lineOf(size_t outputLine) const;
    // Its text as the file has it, as long as the map lives.
    std::string_view textView(size_t outputLine) const;
    // The output lines that are not empty, in order.
    std::vector<size_t> linesWithText() const;

    std::vector<PreprocessMessage> messages;
    // How much of the console the interpreter prints: all of it up to the
    // first line that failed, where it stops; npos while none has.
    size_t interpretersPart = std::string::npos;
    // How many failed lines the run passed over, going on.
    size_t linesPassedOver = 0;

private:
    // Output lines made one after another from the lines of one file that
    // follow each other: most of a program, whatever its length, so that a
    // line costs nothing of its own but its text, and an empty line not even
    // that.
    struct Run {
        size_t firstOutput;
        uint32_t file;
        int firstLine;
    };
    struct TextOf {
        size_t outputLine;
        size_t start;
        size_t length;
    };
    struct OpenFile {
        uint32_t file;
        int line;
        std::string text;
    };

    SourceLine currentLine() const;
    const Run& runOf(size_t outputLine) const;
    uint32_t numberOf(const char* path);
    std::string textOf(size_t outputLine) const;

    std::string sourcePath;
    std::string& console;
    size_t consoleTaken = 0;
    size_t written = 0;
    std::vector<std::string> files;
    std::unordered_map<std::string, uint32_t> fileNumbers;
    std::vector<Run> runs;
    // The texts of the lines that have one, one after another.
    std::string texts;
    std::vector<TextOf> textsOf;
    std::vector<OpenFile> openFiles;
};
