#include "reading/program_reading.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/console.h"
#include "interp/instruction.h"
#include "state/interpreter.h"

ProgramReading::~ProgramReading() {
    program.deleteAll();
    delete record;
}

// The written lines before and after an index or an offset; every line
// between two of them is empty, one byte of the text.
namespace {

using LineIterator = std::vector<ProgramReading::Line>::const_iterator;

LineIterator firstAfterIndex(const std::vector<ProgramReading::Line>& lines, size_t index) {
    return std::upper_bound(
        lines.begin(), lines.end(), index,
        [](size_t at, const ProgramReading::Line& line) { return at < line.index; });
}

int32_t lineNumberPlus(int32_t lineNumber, size_t count) {
    return static_cast<int32_t>(static_cast<uint32_t>(lineNumber) + static_cast<uint32_t>(count));
}

}  // namespace

// An empty line as its parse leaves it, from the written line before it.
ProgramReading::Line ProgramReading::emptyLineAfter(LineIterator next, size_t index) const {
    Line empty;
    empty.index = index;
    empty.parsed = true;
    empty.firstName = next != writtenLines.end() ? next->firstName : record->names.size();
    if (next == writtenLines.begin()) {
        empty.start = index;
        empty.lineNumber = lineNumberPlus(0, index + 1);
        return empty;
    }
    const Line& before = *(next - 1);
    empty.start = before.start + before.length + 1 + (index - before.index - 1);
    empty.lineNumber = lineNumberPlus(before.lineNumber, index - before.index);
    return empty;
}

bool ProgramReading::readsAsEmpty(const Line& read, const Line& empty) const {
    return read.length == 0 && read.parsed && read.built == nullptr && read.end == 0 &&
           read.furthest == 0 && read.lastTokenEnd == 0 && !read.lastTokenWasName &&
           read.typesRead == 0 && read.messages.empty() && read.lineNumber == empty.lineNumber &&
           read.start == empty.start && record->names.size() == read.firstName;
}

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
    return next != writtenLines.end() ? next->firstName : record->names.size();
}

size_t ProgramReading::nameReportsEnd(const Line& written) const {
    size_t next = static_cast<size_t>(&written - writtenLines.data()) + 1;
    return next < writtenLines.size() ? writtenLines[next].firstName : record->names.size();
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

void ProgramReading::parseLines() {
    const std::string& text = source.text;
    parsed.assign(text.begin(), text.end());
    parsed.push_back('\0');
    // About one instruction a line that is not empty: they are counted
    // before they are read.
    size_t count = linesWithText(text);
    record = new ParseRecord(parsed.data(), count);
    writtenLines.reserve(count);
    RulesInForce noRules(DayRules::none());
    interpreter.program.deleteAll();
    interpreter.observer = record;
    interpreter.lineNumber = 0;
    allLinesParse = true;
    linesRead = 0;
    for (size_t start = 0; start <= text.size(); ++linesRead) {
        const void* feed = std::memchr(text.data() + start, '\n', text.size() - start);
        size_t end = feed != nullptr
                         ? static_cast<size_t>(static_cast<const char*>(feed) - text.data())
                         : text.size();
        char* line = parsed.data() + start;
        parsed[end] = '\0';
        char* carriageReturn = static_cast<char*>(std::memchr(line, '\r', end - start));
        if (carriageReturn != nullptr) *carriageReturn = '\0';
        Line read;
        read.index = linesRead;
        read.start = start;
        read.length = end - start;
        read.seen =
            carriageReturn != nullptr ? static_cast<size_t>(carriageReturn - line) : end - start;
        read.firstName = record->names.size();
        interpreter.lineNumber =
            static_cast<int32_t>(static_cast<uint32_t>(interpreter.lineNumber) + 1u);
        record->beginLine(line);
        ListNode* before = interpreter.program.tail;
        {
            console::Capture capture(read.messages);
            read.parsed = interpreter.parseLine(line);
        }
        if (allLinesParse) loadMessages += read.messages;
        if (!read.parsed && allLinesParse) {
            allLinesParse = false;
            std::string lineMessage;
            {
                console::Capture capture(lineMessage);
                interpreter.reportUnparsedLine(line);
            }
            loadMessages += lineMessage;
        }
        if (read.parsed && interpreter.program.tail != before) {
            read.built = static_cast<const Instruction*>(interpreter.program.tail);
        }
        read.end = static_cast<size_t>(interpreter.cursor - line);
        read.furthest = record->furthest;
        read.lastTokenEnd = record->lastTokenEnd;
        read.lastTokenWasName = record->lastTokenWasName;
        read.typesRead = record->typesRead;
        read.lineNumber = interpreter.lineNumber;
        if (!readsAsEmpty(read, emptyLineAfter(writtenLines.end(), linesRead))) {
            writtenLines.push_back(std::move(read));
        }
        start = end + 1;
    }
    interpreter.observer = nullptr;
    program.takeAll(&interpreter.program);
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        static_cast<Instruction*>(node)->owner = &program;
    }
    numberSpellings();
}

void ProgramReading::numberSpellings() {
    std::unordered_map<std::string_view, uint32_t> numbers;
    spellingOfName.reserve(record->names.size());
    for (const Span& span : record->names) {
        std::string_view spelling(parsed.data() + span.start, span.end - span.start);
        auto [found, isNew] =
            numbers.try_emplace(spelling, static_cast<uint32_t>(spellings.size()));
        if (isNew) spellings.push_back(spelling);
        spellingOfName.push_back(found->second);
    }
}

bool ProgramReading::parseWhole(const DayRules& rules, std::string& messages) const {
    std::string copy = source.text;
    RulesInForce rulesInForce(rules);
    console::Capture capture(messages);
    interpreter.program.deleteAll();
    bool parsed = interpreter.parsesAsProgramText(copy.data());
    interpreter.program.deleteAll();
    return parsed;
}
