#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "prep/preprocess_observer.h"

// Where a line of the preprocessed text was written: the file and line it
// was made from, and that line as it stands in the file. A file line longer
// than the preprocessor takes at once is read in pieces, each made into an
// output line of its own: `text` is then the piece, which begins at
// `pieceStart` in the file's line.
struct SourceLine {
    std::string file;
    int line = 1;
    std::string text;
    size_t pieceStart = 0;
};

// Of a file's line, what a report shows it by: all of an ordinary line; of
// a long one, only the pieces around the place reported, which begin at
// `start` in the file's line.
struct LineExcerpt {
    std::string text;
    size_t start = 0;
};

// A message the preprocessor printed, with the line it was printing for.
struct PreprocessMessage {
    SourceLine where;
    // The line as far as it was read: the piece before `where` and that one.
    LineExcerpt excerpt;
    // The number of output lines written before it: where it sorts among
    // the problems of the preprocessed lines.
    size_t outputLine = 0;
    std::string text;
};

// Follows a preprocessing run and records, for every output line, the file
// line it came from: each line read yields one output line, except an
// include line, whose own output follows the included file's lines; the
// pieces of a long line are each an output line, of one file line. The
// console must be captured into `console` while the run goes on, so that
// each message can be given the line it was printed for.
class SourceMap : public PreprocessObserver {
public:
    SourceMap(const std::string& sourcePath, std::string& console);

    void fileOpened(const char* path) override;
    void lineRead(const char* text, size_t pieceStart) override;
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
    // Its text as the file has it, as long as the map lives, and where that
    // text starts in the file's line (0 but for a later piece of a long one).
    std::string_view textView(size_t outputLine) const;
    size_t pieceStartOf(size_t outputLine) const;
    // The output line's text with those of the pieces either side of it in
    // its file line, enough to show any place of it with what surrounds it.
    LineExcerpt excerptOf(size_t outputLine) const;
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
    // Output lines one after another, made of pieces that follow each other
    // in one long line, after its first: each such stretch is a run of its
    // own, whose lines are all of the run's first line. Ordinary lines have
    // none, and a line without end has one.
    struct Pieces {
        size_t firstOutput;
        size_t count;
        size_t firstStart;
    };
    struct OpenFile {
        uint32_t file = 0;
        int line = 0;
        std::string text;
        size_t pieceStart = 0;
        // Of the line being read, the piece read before this one.
        std::string pieceBefore;
    };

    const OpenFile* fileBeingRead() const;
    PreprocessMessage messageNow(const std::string& text) const;
    const Run& runOf(size_t outputLine) const;
    uint32_t numberOf(const char* path);
    std::string textOf(size_t outputLine) const;
    const Pieces* piecesOf(size_t outputLine) const;
    bool isNextPiece(size_t outputLine, size_t next) const;
    bool lastWasPiece() const;
    bool pieceGoesOn(const OpenFile& from) const;
    bool lineGoesOn(const OpenFile& from) const;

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
    // In the order of their output lines.
    std::vector<Pieces> pieces;
    std::vector<OpenFile> openFiles;
};
