#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "day/day_rules.h"

class ProgramReading;

// What the interpreter's load of a program prints on a day, found from the
// program's reading without loading it again. A line reads on every day as
// it read under no rules unless the day rejects a name or a type that its
// parse met, or the line printed or failed already under no rules: only such
// lines, from the first on, are parsed again under the day's rules, as the
// loader parses them, until one fails.
class LoadModel {
public:
    explicit LoadModel(const ProgramReading& reading);

    // Whether the text loads under the rules, and what its parse prints.
    bool loads(const DayRules& rules, std::string& messages) const;

private:
    bool parseAgain(size_t line, int32_t& lineNumber, const DayRules& rules,
                    std::string& messages) const;
    bool parseFrom(size_t line, int32_t lineNumber, const DayRules& rules,
                   std::string& messages) const;

    const ProgramReading& reading;
    // The lines on which each of the reading's spellings was met; the lines
    // on which each type was read; the lines that printed or failed under no
    // rules.
    std::vector<std::vector<uint32_t>> linesOfSpelling;
    std::vector<std::vector<uint32_t>> linesOfType;
    std::vector<uint32_t> alwaysAgain;
};
