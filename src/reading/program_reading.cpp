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

size_t ProgramReading::lineOf(size_t offset) const {
    auto after = std::upper_bound(lines.begin(), lines.end(), offset,
                                  [](size_t at, const Line& line) { return at < line.start; });
    return static_cast<size_t>(after - lines.begin()) - 1;
}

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
    // About one instruction a line: lines are counted before they are read.
    size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    record = new ParseRecord(parsed.data(), count);
    lines.reserve(count);
    RulesInForce noRules(DayRules::none());
    interpreter.program.deleteAll();
    interpreter.observer = record;
    interpreter.lineNumber = 0;
    allLinesParse = true;
    for (size_t start = 0; start <= text.size();) {
        const void* feed = std::memchr(text.data() + start, '\n', text.size() - start);
        size_t end = feed != nullptr
                         ? static_cast<size_t>(static_cast<const char*>(feed) - text.data())
                         : text.size();
        char* line = parsed.data() + start;
        parsed[end] = '\0';
        char* carriageReturn = static_cast<char*>(std::memchr(line, '\r', end - start));
        if (carriageReturn != nullptr) *carriageReturn = '\0';
        Line read;
        read.start = start;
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
        lines.push_back(std::move(read));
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
    bool parsed = interpreter.parseProgramText(copy.data());
    interpreter.program.deleteAll();
    return parsed;
}
