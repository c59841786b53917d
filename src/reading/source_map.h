#pragma once

#include <string>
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

    std::vector<SourceLine> lines;
    std::vector<PreprocessMessage> messages;
    // How much of the console the interpreter prints: all of it up to the
    // first line that failed, where it stops; npos while none has.
    size_t interpretersPart = std::string::npos;
    // How many failed lines the run passed over, going on.
    size_t linesPassedOver = 0;

private:
    SourceLine currentLine() const;

    std::string sourcePath;
    std::string& console;
    size_t consoleTaken = 0;
    std::vector<SourceLine> openFiles;
};
