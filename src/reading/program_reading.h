#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/node_list.h"
#include "reading/parse_record.h"
#include "reading/private_text.h"
#include "reading/source_map.h"

class Instruction;
struct DayRules;

// One reading of a program, made once under no rules and shared by the
// tools that judge it against days: the preprocessed text with the map back
// to each source file and line, every instruction with its span, every name
// read with its span, and what the parser made of each line, the lines after
// one that fails included. A day's rules only ever make a line fail, never
// read it otherwise, so every day that takes a line reads it as here.
class ProgramReading {
public:
    explicit ProgramReading(const char* path) : sourcePath(path) {}
    ProgramReading(const ProgramReading&) = delete;
    ProgramReading& operator=(const ProgramReading&) = delete;
    ~ProgramReading();

    // Preprocesses privately and parses every line that was written; or
    // the one, then the other. The preprocessing reads on past a line that
    // fails, which then stands empty (AfterAFailedLine::GoOn): the text
    // holds every line, while `source` still tells that the interpreter
    // would stop there, and what it prints.
    void read();
    void preprocess();
    void parseLines();

    // The interpreter's own parse of the whole text under the rules, as its
    // load parses the text once preprocessed: up to the first line that
    // fails. `messages` takes what it prints; nothing it builds is kept.
    bool parseWhole(const DayRules& rules, std::string& messages) const;

    struct Line {
        // Its place among the lines of the text, counted from 0.
        size_t index = 0;
        // Where it starts in the text, how long it is up to its line feed,
        // and how much of it the parser sees (up to its carriage return,
        // its comment cut off in `parsed`).
        size_t start = 0;
        size_t length = 0;
        size_t seen = 0;
        bool parsed = false;
        // The top-level instruction it built, if any.
        const Instruction* built = nullptr;
        // Where the parse left the cursor, as an offset in the line.
        size_t end = 0;
        // Of the recorder's line state, as the line's parse left it.
        size_t furthest = 0;
        size_t lastTokenEnd = 0;
        bool lastTokenWasName = false;
        uint32_t typesRead = 0;
        // The line number as the line's parse left it.
        int32_t lineNumber = 0;
        // The first of the recorder's name reports made on the line.
        size_t firstName = 0;
        // What the parser printed for the line.
        std::string messages;
    };

    // How many lines the text has, and one of them, counted from 0.
    size_t lineCount() const { return linesRead; }
    Line line(size_t index) const;
    // The line holding an offset of the text, counted from 0.
    size_t lineOf(size_t offset) const;
    // The line as the parser saw it: up to its carriage return, with a NUL
    // where its comment began.
    std::string seenText(const Line& read) const {
        return std::string(parsed.data() + read.start, read.seen);
    }
    std::string seenText(size_t index) const { return seenText(line(index)); }
    // The parser's cursor points at writable text, though reading a line
    // again writes nothing into it.
    char* parsedText() const { return const_cast<char*>(parsed.data()); }
    // Where the name reports of a line end: where the next line's begin.
    size_t nameReportsEnd(size_t line) const;
    // The same for one of writtenLines itself, which has the next beside it.
    size_t nameReportsEnd(const Line& written) const;
    // The spelling of a name report.
    std::string_view spellingOf(size_t report) const { return spellings[spellingOfName[report]]; }

    std::string sourcePath;
    PrivateText source;
    SourceMap map{sourcePath, source.messages};
    // The text with the loader's cuts in it: NULs at line feeds, carriage
    // returns and comments; the recorder's offsets point into it.
    std::vector<char> parsed;
    ParseRecord* record = nullptr;
    // Every line but an empty one that reads as nothing: the line before it
    // tells all there is to know of such a line, and a text of blank lines
    // costs nothing a line. In the order of the text.
    std::vector<Line> writtenLines;
    // The top-level instructions of every line that parsed.
    NodeList program;
    // Every line parsed, and what the loader prints when one does not: the
    // messages up to the first line that fails and its line message.
    bool allLinesParse = false;
    std::string loadMessages;
    // Every distinct spelling the name reports met, in the order first met,
    // and the number of each report's spelling: what a day judges once
    // however often the program spells it.
    std::vector<std::string_view> spellings;
    std::vector<uint32_t> spellingOfName;

private:
    void numberSpellings();
    Line emptyLineAfter(std::vector<Line>::const_iterator next, size_t index) const;
    bool readsAsEmpty(const Line& read, const Line& empty) const;

    size_t linesRead = 0;
};
