#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>

#include <cstdio>
#include <string>

#include "core/node_list.h"
#include "prep/macro_index.h"
#include "prep/output_blocks.h"

class CondNode;
class Macro;
class PreprocessObserver;

// One preprocessing run: turns a source file, and every file it includes,
// into the output file that the loader then reads.
class Preprocessor {
public:
    // Each half of the work buffer holds one line with its terminator.
    static constexpr int32_t kLineCapacity = 10240;
    static constexpr int32_t kWorkBufferSize = 2 * kLineCapacity;
    // The most of a line read at once, its line feed included: a longer
    // line is read, and written, in pieces of this length.
    static constexpr size_t kLongestPiece = kLineCapacity - 1;
    // A line is expanded by at most this many passes; one that still expands
    // after them calls itself without end.
    static constexpr int32_t kMaxExpandingPasses = 1000;
    static constexpr int32_t kMaxIncludeDepth = 64;
    // Going on after a failed line, a run passes over at most this many, as
    // compilers stop after so many errors: a file of failing lines would
    // otherwise make as many messages as it has lines.
    static constexpr int32_t kMostFailedLinesPassedOver = 100;
    // The most the loader reads back, line feeds included.
    static constexpr size_t kMaxOutputSize = (size_t{64} << 20) - 1;

    Preprocessor();
    Preprocessor(const Preprocessor&) = delete;
    Preprocessor& operator=(const Preprocessor&) = delete;
    virtual ~Preprocessor();

    bool preprocessFile(const char* sourcePath, const char* outputPath);
    bool processFile(const char* path);
    bool processLine();

    // Macros (prep/macro.cpp).
    bool defineMacro(char*& read);
    bool expandMacroCall(char*& write, char*& read);

    // Section conditions (prep/cond_node.cpp).
    CondNode* parseCondExpression(char*& read);
    CondNode* parseCondTerm(char*& read);

    // Include paths (prep/include_path.cpp): the translated path, or none when
    // it would not fit the path buffer.
    const char* translateIncludePath(const char* pathText);

    NodeList macros;
    std::FILE* outputFile = nullptr;
    char* inputLine = nullptr;
    char* outputLine = nullptr;
    // How long the text in outputLine is, once a line has been processed.
    size_t outputLength = 0;
    int32_t sourceLine = 0;
    int32_t closeBraceCount = 0;
    int32_t openBraceCount = 0;
    int32_t skipDepth = 0;
    // Told where each line comes from, for the companion tools; none when
    // the interpreter loads a program.
    PreprocessObserver* observer = nullptr;
    // The interpreter stops at the first line that fails. A companion that
    // reports every problem goes on: the failed line yields an empty line,
    // what it did before it failed (a macro defined, a section opened)
    // stands, and the run still fails in the end.
    bool goesOnAfterAFailedLine = false;
    // When given, takes the source's own bytes as they are read, at most
    // kMaxOutputSize + 1 of them, for a companion that prints them.
    std::string* sourceBytes = nullptr;
    // Why the source itself could not be opened or read, as errno says;
    // 0 when it could.
    int sourceError = 0;

private:
    enum class LineState { Going, Failed, Included };

    LineState processPass(char*& write, bool& expanded);
    LineState processDirective(char*& read, char*& write);
    LineState writeNumber(char*& read, char*& write, int value);
    LineState writeComplexUnit(char*& read, char*& write);
    LineState defineFromDirective(char*& read);
    LineState openSection(char*& read);
    void closeSection();
    LineState includeFile(const char* pathText, char*& write);
    bool copyCharacter(char*& read, char*& write);
    bool copyPlainRun(char*& read, char*& write);
    bool writeOutputLine();
    bool passOverFailedLine();
    LineState failLineTooLong();
    bool openOutput(const char* outputPath);
    void cutOutputTo(off_t length);
    static void cutOutputToWhatItShows(void* preprocessor);
    bool isOutputFile(std::FILE* file) const;

    // The processed text of a line stops here, so that its line feed and NUL
    // still fit into the output half of the work buffer.
    char* outputEnd = nullptr;
    // Set when an expansion found no room; the line then fails.
    bool lineTooLong = false;
    int32_t includeDepth = 0;
    size_t outputSize = 0;
    // The output file as the system knows it, to tell it among the files read.
    bool outputIsRegular = false;
    bool outputCutFailed = false;
    int32_t failedLinesPassedOver = 0;
    // Past what the loader takes nothing more is written, going on or not;
    // and an include too deep ends the run too, since going on past it
    // would meet it again at every level that includes the file once more.
    bool mustStop = false;
    OutputBlocks blocks;
    uint64_t outputDevice = 0;
    uint64_t outputInode = 0;
    // The macros by name, so that finding the one called at a position does
    // not try them all.
    MacroIndex macroIndex;
};
