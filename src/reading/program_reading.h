#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/node_list.h"
#include "reading/parse_record.h"
#include "reading/private_text.h"
#include "reading/source_map.h"

class Instruction;
struct DayRules;
class LineWalker;

// One reading of a program, made once under no rules and shared by the
// tools that judge it against days: the preprocessed text with the map back
// to each source file and line, every name read with its span, and what the
// parser made of each line, the lines after one that fails included. A
// day's rules only ever make a line fail, never read it otherwise, so every
// day that takes a line reads it as here. The instruction records are let
// go line by line, as the loader lets them go: a tool that walks them parses
// the line again (LineParse), which costs less than keeping a long
// program's records and the places in them.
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
    // `walker`, when given, is shown each instruction built while its
    // records are there, so that a first walk needs no second parse.
    void parseLines(LineWalker* walker = nullptr);
    bool linesParsed() const { return parsedAlready; }

    // The interpreter's own parse of the whole text under the rules, as its
    // load parses the text once preprocessed: up to the first line that
    // fails. `messages` takes what it prints; nothing it builds is kept.
    bool parseWhole(const DayRules& rules, std::string& messages) const;

    // Offsets and counts fit in 32 bits, as the text is bounded well below
    // that: a line read costs a few words, whatever it holds.
    struct Line {
        // Its place among the lines of the text, counted from 0.
        uint32_t index = 0;
        // Where it starts in the text, how long it is up to its line feed,
        // and how much of it the parser sees (up to its carriage return,
        // its comment cut off in `parsed`).
        uint32_t start = 0;
        uint32_t length = 0;
        uint32_t seen = 0;
        // Where the parse left the cursor, as an offset in the line.
        uint32_t end = 0;
        // Of the recorder's line state, as the line's parse left it.
        uint32_t furthest = 0;
        uint32_t lastTokenEnd = 0;
        uint32_t typesRead = 0;
        // The line number as the line's parse left it.
        int32_t lineNumber = 0;
        // The first of the name reports made on the line.
        uint32_t firstName = 0;
        // The top-level instruction it built, if any: the span of its text.
        // LineParse reads its records again.
        uint32_t builtStart = 0;
        uint32_t builtEnd = 0;
        // The number it counts for: a label in a body leaves the line
        // another.
        int32_t builtLine = 0;
        // Its shape: into builtShapes.
        uint32_t shape = 0;
        // What the parser printed for the line: into lineMessages, or none.
        uint32_t messages = kNoMessages;
        bool parsed = false;
        bool builds = false;
        bool lastTokenWasName = false;
    };
    static constexpr uint32_t kNoMessages = UINT32_MAX;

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
    // What the parser printed for the line.
    const std::string& messagesOf(const Line& read) const;
    // The line number in force as the line's parse begins, before its own
    // step and label.
    int32_t lineNumberBefore(const Line& read) const;
    // The parser's cursor points at writable text, though reading a line
    // again writes nothing into it.
    char* parsedText() const { return const_cast<char*>(parsed.data()); }
    // Where the name reports of a line end: where the next line's begin.
    size_t nameReportsEnd(size_t line) const;
    // The same for one of writtenLines itself, which has the next beside it.
    size_t nameReportsEnd(const Line& written) const;
    // The spelling of a name report.
    std::string_view spellingOf(size_t report) const { return spellings[spellingOfName[report]]; }
    // The span of the instruction the line built.
    Span builtSpan(const Line& read) const { return {read.builtStart, read.builtEnd}; }

    std::string sourcePath;
    PrivateText source;
    SourceMap map{sourcePath, source.messages};
    // The text with the loader's cuts in it: NULs at line feeds, carriage
    // returns and comments; the recorder's offsets point into it.
    std::vector<char> parsed;
    // Every run read as a name, in the order of the reports: failed
    // alternatives report too, and the final parse is read again to tell.
    std::vector<Span> names;
    // Every line but an empty one that reads as nothing: the line before it
    // tells all there is to know of such a line, and a text of blank lines
    // costs nothing a line. In the order of the text.
    std::vector<Line> writtenLines;
    std::vector<std::string> lineMessages;
    // Every line parsed, and what the loader prints when one does not: the
    // messages up to the first line that fails and its line message.
    bool allLinesParse = false;
    std::string loadMessages;
    // Every distinct spelling the name reports met, in the order first met,
    // and the number of each report's spelling: what a day judges once
    // however often the program spells it.
    std::vector<std::string_view> spellings;
    std::vector<uint32_t> spellingOfName;
    // Whether the final parse of a line holds the spelling as a name: a
    // failed alternative may have read a run as a name that none holds.
    std::vector<bool> spellingHeld;
    // The shapes the lines built, each once in the order first built: the
    // types of the instruction and of its bodies in the order of the text,
    // 'A' for type 0. Since the bodies a type holds are fixed in number, a
    // shape tells the instruction's whole tree of types.
    std::vector<std::string> builtShapes;
    // The types of the instruction a line built and of its bodies, as bits
    // (1 << type); none where it built none.
    uint32_t typesBuilt(const Line& read) const {
        return read.builds ? typesOfShape[read.shape] : 0;
    }

private:
    void numberSpellings(const std::unordered_set<std::string>& held);
    void keepLine(Line read, std::string messages);
    Line emptyLineAfter(std::vector<Line>::const_iterator next, size_t index) const;
    bool readsAsEmpty(const Line& read, const Line& empty) const;

    size_t linesRead = 0;
    bool parsedAlready = false;
    // Of each of builtShapes.
    std::vector<uint32_t> typesOfShape;
};

// Follows a reading's parse of its lines.
class LineWalker {
public:
    virtual ~LineWalker() = default;
    // The line has been kept, its names with it, and built the instruction,
    // whose parts stand where `places` says.
    virtual void lineBuilt(const ProgramReading::Line& line, const Instruction& built,
                           const ParseRecord& places) = 0;
};

// A line of a reading parsed again on its own, under no rules, as the reading
// parsed it: the records it builds and the places of their parts (offsets of
// the reading's text) live until the next line is read or this goes.
class LineParse {
public:
    explicit LineParse(const ProgramReading& reading);
    LineParse(const ProgramReading& reading, size_t index) : LineParse(reading) { read(index); }
    ~LineParse() { records.deleteAll(); }
    LineParse(const LineParse&) = delete;
    LineParse& operator=(const LineParse&) = delete;

    // The top-level instruction the line builds, or none.
    const Instruction* read(size_t index);
    const Instruction* read(const ProgramReading::Line& line);
    const Instruction* built() const { return instruction; }
    const ParseRecord& places() const { return record; }

private:
    const ProgramReading& reading;
    ParseRecord record;
    NodeList records;
    const Instruction* instruction = nullptr;
};
