#pragma once

#include <string>
#include <vector>

#include "day/calendar_date.h"

// The command lines of the companion tools, read one way for all of them,
// as command-line users expect: --opt=value and --opt value, single-letter
// options, options and operands in any order, -- to end the options.
// Every companion takes -h/--help and -V/--version.
struct OptionDefinition {
    // OptionalValue: a value only after =, as --trace or --trace=5.
    enum class Kind { Flag, Value, OptionalValue, Date };
    const char* name;  // without its dashes
    char letter;       // a single-letter form, or 0
    Kind kind;
    const char* valueName = nullptr;  // in messages: "YYYY-MM-DD", "N"
};

struct GivenOption {
    const OptionDefinition* definition;
    std::string value;  // for a value or a date as written
    bool hasValue;      // given one: --trace=5, not --trace
    CalendarDate date;  // for a date
};

struct CommandLineRead {
    std::vector<GivenOption> options;   // in the order given
    std::vector<const char*> operands;  // into argv
    bool help = false;
    bool version = false;

    // The last value given for the option named, or null.
    const GivenOption* last(const char* name) const;
    int count(const char* name) const;
};

// Empty when the command line reads under `definitions`; else what is wrong, in
// the words the tool prints after its name ("unknown option --x",
// "--for needs a date YYYY-MM-DD", "--first takes no value",
// "--for 2026-02-30: February has 28 days in 2026").
std::string readCommandLine(int argc, char** argv, const std::vector<OptionDefinition>& definitions,
                            CommandLineRead& out);

// Takes the date of a date option that may be given once at most: `date`
// keeps its value when the option is absent. Empty, or the mistake
// ("--for given twice").
std::string takeDate(const CommandLineRead& read, const char* name, CalendarDate& date);

// What the program's version line says: "glommerax-days 0.1.0".
std::string versionLine(const char* program);
