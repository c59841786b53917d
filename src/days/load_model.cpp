#include "days/load_model.h"

#include <algorithm>
#include <queue>

#include "core/console.h"
#include "reading/program_reading.h"
#include "state/interpreter.h"

namespace {

void addLine(std::vector<uint32_t>& lines, uint32_t line) {
    if (lines.empty() || lines.back() != line) lines.push_back(line);
}

int32_t nextLineNumber(int32_t lineNumber) {
    return static_cast<int32_t>(static_cast<uint32_t>(lineNumber) + 1u);
}

}  // namespace

LoadModel::LoadModel(const ProgramReading& program) : reading(program) {
    linesOfSpelling.resize(reading.spellings.size());
    linesOfType.resize(kInstructionTypeCount);
    // An empty line reads alike on every day.
    for (const ProgramReading::Line& line : reading.writtenLines) {
        auto at = static_cast<uint32_t>(line.index);
        for (size_t report = line.firstName; report < reading.nameReportsEnd(line); ++report) {
            addLine(linesOfSpelling[reading.spellingOfName[report]], at);
        }
        for (int32_t type = 0; type < kInstructionTypeCount; ++type) {
            if ((line.typesRead >> type & 1u) != 0) addLine(linesOfType[type], at);
        }
        if (!line.parsed || line.messages != ProgramReading::kNoMessages) alwaysAgain.push_back(at);
    }
}

// The line as the loader hands it to the parser, with the line number it
// counts for it.
bool LoadModel::parseAgain(size_t line, int32_t& lineNumber, const DayRules& rules,
                           std::string& messages) const {
    std::string text = reading.seenText(line);
    RulesInForce dayRules(rules);
    console::Capture capture(messages);
    interpreter.lineNumber = nextLineNumber(lineNumber);
    bool parsed = interpreter.parseLine(text.data());
    if (!parsed) interpreter.reportUnparsedLine(text.data());
    interpreter.program.deleteAll();
    lineNumber = interpreter.lineNumber;
    return parsed;
}

// Every line from `line` on, as the loader parses them.
bool LoadModel::parseFrom(size_t line, int32_t lineNumber, const DayRules& rules,
                          std::string& messages) const {
    for (; line < reading.lineCount(); ++line) {
        if (!parseAgain(line, lineNumber, rules, messages)) return false;
    }
    return true;
}

bool LoadModel::loads(const DayRules& rules, std::string& messages) const {
    // The lines to parse again, smallest first, one list at a time.
    using Cursor = std::pair<uint32_t, const std::vector<uint32_t>*>;
    std::priority_queue<Cursor, std::vector<Cursor>, std::greater<>> next;
    auto follow = [&next](const std::vector<uint32_t>& lines, size_t from) {
        if (from < lines.size()) next.push({lines[from], &lines});
    };
    for (size_t id = 0; id < reading.spellings.size(); ++id) {
        if (!rules.passes(std::string(reading.spellings[id]).c_str())) {
            follow(linesOfSpelling[id], 0);
        }
    }
    for (int32_t type = 0; type < kInstructionTypeCount; ++type) {
        if (!rules.allows(type)) follow(linesOfType[type], 0);
    }
    follow(alwaysAgain, 0);
    int64_t done = -1;
    while (!next.empty()) {
        auto [line, lines] = next.top();
        next.pop();
        auto after = std::upper_bound(lines->begin(), lines->end(), line);
        follow(*lines, static_cast<size_t>(after - lines->begin()));
        if (static_cast<int64_t>(line) <= done) continue;
        done = line;
        int32_t lineNumber = line == 0 ? 0 : reading.line(line - 1).lineNumber;
        if (!parseAgain(line, lineNumber, rules, messages)) return false;
        // A label read another way leaves another count for the lines
        // after it: those are then all parsed again.
        if (lineNumber != reading.line(line).lineNumber) {
            return parseFrom(line + 1, lineNumber, rules, messages);
        }
    }
    return true;
}
