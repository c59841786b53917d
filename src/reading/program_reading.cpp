/*
 * Cuts the preprocessed text into lines, runs the interpreter's parser over each under no rules,
 * and keeps a small record of what came of it. Lines that read as nothing get no record; they are
 * worked out again from the written line before them. preprocess() fills `source` and `map`, and
 * parseLines() then fills the cut copy of the text, the names, records, shapes and spellings that
 * the lookups search. LineParse goes back to that cut copy to rebuild one line's instructions. The
 * parsing functions share the global interpreter, so its program list, observer and line number
 * are set and cleared around each parse.
 */
#include "reading/program_reading.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/console.h"
#include "interp/instruction.h"
#include "interp/instruction_walk.h"
#include "state/interpreter.h"

ProgramReading::~ProgramReading() = default;

// The written lines before and after an index or an offset; every line
// between two of them is empty, one byte of the text.
namespace {

using LineIterator = std::vector<ProgramReading::Line>::const_iterator;

LineIterator firstAfterIndex(const std::vector<ProgramReading::Line>& lines, size_t index) {
    return std::upper_bound(
        lines.begin(), lines.end(), index,
        [](size_t at, const ProgramReading::Line& line) { return at < line.index; });
}

// Adds as unsigned numbers, because a label can set a line number near the limit and signed
// overflow is undefined.
int32_t lineNumberPlus(int32_t lineNumber, size_t count) {
    return static_cast<int32_t>(static_cast<uint32_t>(lineNumber) + static_cast<uint32_t>(count));
}

}  // namespace

// An empty line as its parse leaves it, from the written line before it.
ProgramReading::Line ProgramReading::emptyLineAfter(LineIterator next, size_t index) const {
    Line empty;
    empty.parsed = true;
    empty.index = static_cast<uint32_t>(index);
    // An empty line reports no names, so its first report is the one the next written line begins
    // with, or the end of the list.
    empty.firstName =
        next != writtenLines.end() ? next->firstName : static_cast<uint32_t>(names.size());
    if (next == writtenLines.begin()) {
        empty.start = static_cast<uint32_t>(index);
        empty.lineNumber = lineNumberPlus(0, index + 1);
        return empty;
    }
    const Line& before = *(next - 1);
    empty.start =
        static_cast<uint32_t>(before.start + before.length + 1 + (index - before.index - 1));
    // Counts from the number the earlier parse left, not from the index, since a label may have
    // changed it.
    empty.lineNumber = lineNumberPlus(before.lineNumber, index - before.index);
    return empty;
}

// Holds only if emptyLineAfter() would give the same record back, so dropping the line loses
// nothing. A field added to Line that an empty line could set has to be compared here too. The
// last test means that the line reported no names, which is why its names must be in the list
// before this is asked.
bool ProgramReading::readsAsEmpty(const Line& read, const Line& empty) const {
    return read.length == 0 && read.parsed && !read.builds && read.end == 0 && read.furthest == 0 &&
           read.lastTokenEnd == 0 && !read.lastTokenWasName && read.typesRead == 0 &&
           read.messages == kNoMessages && read.lineNumber == empty.lineNumber &&
           read.start == empty.start && names.size() == read.firstName;
}

const std::string& ProgramReading::messagesOf(const Line& read) const {
    static const std::string none;
    return read.messages == kNoMessages ? none : lineMessages[read.messages];
}

// The line before may itself be an empty one without a record; line() then works out its number.
int32_t ProgramReading::lineNumberBefore(const Line& read) const {
    return read.index == 0 ? 0 : line(read.index - 1).lineNumber;
}

// Returns a copy, since an empty line has no record to refer to. The first test finds a record
// without a search while no line before it was dropped; after that the index no longer matches the
// place in the vector.
ProgramReading::Line ProgramReading::line(size_t index) const {
    // Up to the first empty line, every line is written.
    if (index < writtenLines.size() && writtenLines[index].index == index) {
        return writtenLines[index];
    }
    LineIterator next = firstAfterIndex(writtenLines, index);
    if (next != writtenLines.begin() && (next - 1)->index == index) return *(next - 1);
    return emptyLineAfter(next, index);
}

size_t ProgramReading::nameReportsEnd(size_t line) const {
    LineIterator next = firstAfterIndex(writtenLines, line);
    return next != writtenLines.end() ? next->firstName : names.size();
}

size_t ProgramReading::nameReportsEnd(const Line& written) const {
    // The place is found from the address, so `written` must be an element of writtenLines; a copy
    // returned by line() will not do.
    size_t next = static_cast<size_t>(&written - writtenLines.data()) + 1;
    return next < writtenLines.size() ? writtenLines[next].firstName : names.size();
}

size_t ProgramReading::lineOf(size_t offset) const {
    auto after = std::upper_bound(writtenLines.begin(), writtenLines.end(), offset,
                                  [](size_t at, const Line& line) { return at < line.start; });
    if (after == writtenLines.begin()) return offset;
    const Line& before = *(after - 1);
    size_t pastIt = before.start + before.length + 1;
    return offset < pastIt ? before.index : before.index + 1 + (offset - pastIt);
}

namespace {

size_t linesWithText(const std::string& text) {
    size_t count = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ++count;
        start = end + 1;
    }
    return count;
}

}  // namespace

// Each line is cut and parsed as the loader cuts and parses it, but under
// no rules, and the lines after one that fails are parsed too.
void ProgramReading::read() {
    preprocess();
    parseLines();
}

// Past a line that fails, so that the lines after it are read as well.
void ProgramReading::preprocess() {
    preprocessPrivately(sourcePath.c_str(), &map, source, AfterAFailedLine::GoOn);
}

namespace {

// One letter for each instruction the walk visits: types 0 and 2 give "AC".
std::string shapeOf(const Instruction& instruction) {
    std::string shape;
    forEachInstruction(instruction, [&shape](const Instruction& each) {
        shape.push_back(static_cast<char>('A' + each.type));
    });
    return shape;
}

// Sets one bit a type, however often it occurs: "ACA" gives 1 | 4 = 5. The types must stay below
// 32 for the shift.
uint32_t typesIn(const std::string& shape) {
    uint32_t types = 0;
    for (char type : shape) types |= 1u << (type - 'A');
    return types;
}

}  // namespace

// Needs the text that preprocess() leaves in `source`. Call it once for a reading, as records,
// names and spellings are added to what is there.
void ProgramReading::parseLines(LineWalker* walker) {
    parsedAlready = true;
    const std::string& text = source.text;
    parsed.assign(text.begin(), text.end());
    // Gives a last line without a line feed a byte for its closing NUL, at text.size().
    parsed.push_back('\0');
    // About one record a line that is not empty, and a few names on each:
    // they are counted before they are read.
    size_t count = linesWithText(text);
    writtenLines.reserve(count);
    names.reserve(4 * count);
    // Points into `parsed`, which must not grow or move from here on.
    ParseRecord record(parsed.data(), 4);
    // Copies of the names, since the instructions that hold them are deleted line by line.
    std::unordered_set<std::string> held;
    std::unordered_map<std::string, uint32_t> shapeNumbers;
    RulesInForce noRules(DayRules::none());
    // Starts from an empty list, so that a tail found after a parse can only come from that line.
    interpreter.program.deleteAll();
    interpreter.observer = &record;
    interpreter.lineNumber = 0;
    allLinesParse = true;
    linesRead = 0;
    // The `<=` gives a text that ends in a line feed one more, empty line: "a\n" counts two lines
    // and an empty text one.
    for (size_t start = 0; start <= text.size(); ++linesRead) {
        // Searches the uncut text by length, so a NUL byte inside a line does not end it.
        const void* feed = std::memchr(text.data() + start, '\n', text.size() - start);
        size_t end = feed != nullptr
                         ? static_cast<size_t>(static_cast<const char*>(feed) - text.data())
                         : text.size();
        char* line = parsed.data() + start;
        parsed[end] = '\0';
        char* carriageReturn = static_cast<char*>(std::memchr(line, '\r', end - start));
        // The parser stops at the first carriage return, though the line goes on to its line feed:
        // "ab\r\n" has length 3 and seen 2.
        if (carriageReturn != nullptr) *carriageReturn = '\0';
        Line read;
        read.index = static_cast<uint32_t>(linesRead);
        read.start = static_cast<uint32_t>(start);
        read.length = static_cast<uint32_t>(end - start);
        read.seen = static_cast<uint32_t>(
            carriageReturn != nullptr ? static_cast<size_t>(carriageReturn - line) : end - start);
        read.firstName = static_cast<uint32_t>(names.size());
        // Steps before the parse, so that a label on the line can still set another number.
        interpreter.lineNumber =
            static_cast<int32_t>(static_cast<uint32_t>(interpreter.lineNumber) + 1u);
        record.beginLine(line, true);
        std::string messages;
        {
            console::Capture capture(messages);
            read.parsed = interpreter.parseLine(line);
        }
        // Added before the flag falls, so the first failing line's own messages are included,
        // followed by its line message. Later lines add nothing.
        if (allLinesParse) loadMessages += messages;
        if (!read.parsed && allLinesParse) {
            allLinesParse = false;
            std::string lineMessage;
            {
                console::Capture capture(lineMessage);
                interpreter.reportUnparsedLine(line);
            }
            loadMessages += lineMessage;
        }
        // The records of the line before are gone: whatever stands is this one's.
        if (read.parsed && interpreter.program.tail != nullptr) {
            const auto& built = *static_cast<const Instruction*>(interpreter.program.tail);
            Span span = record.instructionSpan(&built);
            read.builds = true;
            read.builtStart = span.start;
            read.builtEnd = span.end;
            std::string shape = shapeOf(built);
            // The number is the place the shape takes in both builtShapes and typesOfShape, which
            // therefore grow together. The map keeps its own copy of the string, so it can be
            // moved afterwards.
            auto [number, isNew] =
                shapeNumbers.try_emplace(shape, static_cast<uint32_t>(builtShapes.size()));
            if (isNew) {
                typesOfShape.push_back(typesIn(shape));
                builtShapes.push_back(std::move(shape));
            }
            read.shape = number->second;
            read.builtLine = built.line;
            forEachName(built, [&held](const char* name) {
                if (name != nullptr) held.emplace(name);
            });
        }
        // Must come before keepLine(), which tells from the size of the list whether the line
        // reported names.
        names.insert(names.end(), record.names.begin(), record.names.end());
        read.end = static_cast<uint32_t>(interpreter.cursor - line);
        read.furthest = static_cast<uint32_t>(record.furthest);
        read.lastTokenEnd = static_cast<uint32_t>(record.lastTokenEnd);
        read.lastTokenWasName = record.lastTokenWasName;
        read.typesRead = record.typesRead;
        read.lineNumber = interpreter.lineNumber;
        keepLine(read, std::move(messages));
        // A line that builds is never empty: it was kept.
        if (walker != nullptr && read.builds) {
            walker->lineBuilt(writtenLines.back(),
                              *static_cast<const Instruction*>(interpreter.program.tail), record);
        }
        // The records go as the loader lets them go; their places with them.
        interpreter.program.deleteAll();
        start = end + 1;
    }
    // `record` ends with this function, so the interpreter must not go on pointing to it.
    interpreter.observer = nullptr;
    numberSpellings(held);
}

// Numbers the messages first, so that a line that printed something is kept even when it is empty.
// Passing the end of writtenLines compares the line with an empty one after all those kept so far.
void ProgramReading::keepLine(Line read, std::string messages) {
    if (!messages.empty()) {
        read.messages = static_cast<uint32_t>(lineMessages.size());
        lineMessages.push_back(std::move(messages));
    }
    if (!readsAsEmpty(read, emptyLineAfter(writtenLines.end(), read.index))) {
        writtenLines.push_back(read);
    } else if (read.messages != kNoMessages) {
        lineMessages.pop_back();
    }
}

// Reports spelling x, y, x get the numbers 0, 1, 0, with x and y stored once. The spellings are
// views into `parsed`, so they last only while it stays unchanged.
void ProgramReading::numberSpellings(const std::unordered_set<std::string>& held) {
    std::unordered_map<std::string_view, uint32_t> numbers;
    spellingOfName.reserve(names.size());
    for (const Span& span : names) {
        std::string_view spelling(parsed.data() + span.start, span.end - span.start);
        auto [found, isNew] =
            numbers.try_emplace(spelling, static_cast<uint32_t>(spellings.size()));
        if (isNew) {
            spellings.push_back(spelling);
            spellingHeld.push_back(held.count(std::string(spelling)) != 0);
        }
        spellingOfName.push_back(found->second);
    }
}

bool ProgramReading::parseWhole(const DayRules& rules, std::string& messages) const {
    // The parse gets a writable copy, so the kept text stays as it was read.
    std::string copy = source.text;
    RulesInForce rulesInForce(rules);
    console::Capture capture(messages);
    // Empties the shared program list before and after, so nothing a caller still needs may stand
    // there.
    interpreter.program.deleteAll();
    bool parsed = interpreter.parsesAsProgramText(copy.data());
    interpreter.program.deleteAll();
    return parsed;
}

// Takes the address of the cut text, so the reading must have parsed its lines already.
LineParse::LineParse(const ProgramReading& read) : reading(read), record(read.parsedText(), 4) {}

const Instruction* LineParse::read(size_t index) { return read(reading.line(index)); }

// The line is parsed where the reading parsed it, in its text with the
// loader's cuts, with the line number its parse began with; what it prints
// was kept the first time.
const Instruction* LineParse::read(const ProgramReading::Line& line) {
    // Ends the instructions of the line read before; pointers to them must not be used after this.
    records.deleteAll();
    instruction = nullptr;
    char* text = reading.parsedText() + line.start;
    RulesInForce noRules(DayRules::none());
    NodeList others;
    // Sets aside whatever the interpreter holds, so that the list taken below has this line's
    // records alone.
    others.takeAll(&interpreter.program);
    ParseObserver* observer = interpreter.observer;
    interpreter.observer = &record;
    interpreter.lineNumber =
        static_cast<int32_t>(static_cast<uint32_t>(reading.lineNumberBefore(line)) + 1u);
    record.beginLine(text, true);
    std::string ignored;
    {
        console::Capture capture(ignored);
        interpreter.parseLine(text);
    }
    interpreter.observer = observer;
    // Takes the new records out before the others go back, or the two would mix in one list.
    records.takeAll(&interpreter.program);
    interpreter.program.takeAll(&others);
    for (ListNode* node = records.head; node != nullptr; node = node->next) {
        // The records now stand in this object's list, so their owner must name it instead of the
        // interpreter's.
        static_cast<Instruction*>(node)->owner = &records;
    }
    // The first reading decides whether the line builds; as there, the top-level instruction is
    // the last in the list.
    if (line.builds) instruction = static_cast<const Instruction*>(records.tail);
    return instruction;
}
