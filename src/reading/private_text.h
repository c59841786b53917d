#pragma once

#include <string>
#include <unordered_set>
#include <vector>

class SourceMap;

// A source preprocessed exactly as the interpreter preprocesses it (same
// preprocessor, includes found the same way), except that the preprocessed
// file is written into a private temporary folder under TMPDIR, removed
// afterwards, instead of beside the source: nothing is written beside it.
struct PrivateText {
    // Asked for before the run: keep the source's bytes as they were read,
    // for a tool that prints them. The source is read once, since it may be
    // a pipe or a FIFO that gives its bytes only once.
    bool keepSource = false;
    // Where it reads as it was preprocessed, as a long program of plain lines
    // does, the text stands for it and its own copy goes.
    std::string sourceBytes;
    bool sourceIsText = false;
    // Why the source itself could not be opened or read, as errno says.
    int sourceError = 0;

    bool folderMade = false;
    // Why no folder could be made, when none could.
    std::string folderProblem;
    // The preprocessor finished without an error.
    bool preprocessed = false;
    // What it wrote, read back as the loader reads it, also when it stopped
    // early; complete when it could be read back whole.
    std::string text;
    bool complete = false;
    // What the preprocessing and the reading printed, as far as the
    // interpreter prints it.
    std::string messages;
    // The names of the macros the run defined.
    std::unordered_set<std::string> macros;

    bool loads() const { return folderMade && preprocessed && complete; }
    // The bytes kept are all the source's.
    bool keptWhole() const;
    const std::string& sourceKept() const { return sourceIsText ? text : sourceBytes; }
};

// `map`, when given, follows the run and takes its messages. Going on, the
// run passes over each line that fails, which then stands empty in `text`
// and has its message in `map`; it still fails, and `messages` ends where
// the interpreter stops. Going on needs the map.
enum class AfterAFailedLine { Stop, GoOn };
void preprocessPrivately(const char* sourcePath, SourceMap* map, PrivateText& out,
                         AfterAFailedLine after = AfterAFailedLine::Stop);
