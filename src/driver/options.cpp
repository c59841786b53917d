/*
 * Reads a tool's command line with getopt_long from the tool's own list of options. optionTable
 * turns the definitions into getopt's table and letter string, readCommandLine maps each code
 * getopt answers back to its definition, and mistakeOf words what getopt rejects. The results are
 * added to a CommandLineRead that is not cleared first, so it should start empty; options are then
 * looked up in it by name. getopt keeps its state in globals, so two readings must not overlap.
 */
#include "driver/options.h"

#include <getopt.h>

#include <cstring>

namespace {

// Both codes lie above any letter's and below kFirstLongOnly, so neither is taken for a
// definition's.
constexpr int kHelp = 256;
constexpr int kVersion = 257;
// getopt_long answers the index of a long option that has no letter offset
// by this, so that it never meets a letter's code.
constexpr int kFirstLongOnly = 1000;

std::string dashed(const OptionDefinition& definition) {
    return std::string("--") + definition.name;
}

std::string optionTable(const std::vector<OptionDefinition>& definitions,
                        std::vector<option>& table) {
    std::string letters = ":hV";  // ':' first: a missing value is told apart
    for (size_t i = 0; i < definitions.size(); ++i) {
        const OptionDefinition& definition = definitions[i];
        int hasValue = definition.kind == OptionDefinition::Kind::Flag ? no_argument
                       : definition.kind == OptionDefinition::Kind::OptionalValue
                           ? optional_argument
                           : required_argument;
        // An option with a letter answers that letter in its long form too. One without answers
        // its index: the third definition (i = 2) gets 1002, which definitionOfCode turns back
        // into index 2.
        int code =
            definition.letter != 0 ? definition.letter : kFirstLongOnly + static_cast<int>(i);
        table.push_back({definition.name, hasValue, nullptr, code});
        if (definition.letter != 0) {
            letters += definition.letter;
            if (hasValue == required_argument) letters += ':';
            // Two colons make getopt take only a value attached to the letter, so a separate next
            // argument stays an operand.
            if (hasValue == optional_argument) letters += "::";
        }
    }
    table.push_back({"help", no_argument, nullptr, kHelp});
    table.push_back({"version", no_argument, nullptr, kVersion});
    // getopt_long finds the end of the table by this entry of zeros.
    table.push_back({nullptr, 0, nullptr, 0});
    return letters;
}

const OptionDefinition* definitionOfCode(const std::vector<OptionDefinition>& definitions,
                                         int code) {
    for (size_t i = 0; i < definitions.size(); ++i) {
        if (code == kFirstLongOnly + static_cast<int>(i) || code == definitions[i].letter) {
            return &definitions[i];
        }
    }
    return nullptr;
}

// The option as the user wrote it, for a message: the argument getopt was
// looking at, without any "=value".
std::string writtenOption(char** argv, int index) {
    std::string written = argv[index];
    size_t equals = written.find('=');
    return equals == std::string::npos ? written : written.substr(0, equals);
}

std::string mistakeOf(int code, char** argv, const std::vector<OptionDefinition>& definitions) {
    int at = optind - 1;
    // An unknown long option leaves optopt at 0, which matches the first definition without a
    // letter. That is why the tests below look at optopt before they rely on the definition.
    const OptionDefinition* definition = definitionOfCode(definitions, optopt);
    if (code == ':') {
        if (definition == nullptr) return writtenOption(argv, at) + " needs a value";
        std::string needs =
            definition->kind == OptionDefinition::Kind::Date ? " needs a date" : " needs a value";
        // The long name is used even when the user typed the letter.
        return dashed(*definition) + needs + (definition->valueName != nullptr ? " " : "") +
               (definition->valueName != nullptr ? definition->valueName : "");
    }
    // A known long option given "=value" that takes none.
    if (optopt != 0 && (definition != nullptr || optopt == kHelp || optopt == kVersion) &&
        std::strchr(argv[at], '=') != nullptr) {
        return writtenOption(argv, at) + " takes no value";
    }
    // For an unknown letter optopt is the letter itself, so in a group such as -ax only the x is
    // named. An unknown long option has 0 here and is quoted as written.
    if (optopt != 0 && optopt < 128) return std::string("unknown option -") + char(optopt);
    return "unknown option " + writtenOption(argv, at);
}

}  // namespace

const GivenOption* CommandLineRead::last(const char* name) const {
    const GivenOption* found = nullptr;
    for (const GivenOption& given : options) {
        // No early exit: a later match replaces an earlier one. The pointer leads into `options`
        // and goes stale when that vector grows.
        if (std::strcmp(given.definition->name, name) == 0) found = &given;
    }
    return found;
}

int CommandLineRead::count(const char* name) const {
    int found = 0;
    for (const GivenOption& given : options)
        found += std::strcmp(given.definition->name, name) == 0;
    return found;
}

std::string readCommandLine(int argc, char** argv, const std::vector<OptionDefinition>& definitions,
                            CommandLineRead& out) {
    std::vector<option> table;
    std::string letters = optionTable(definitions, table);
    // Each reading starts afresh, and getopt says nothing itself.
    optind = 0;
    opterr = 0;
    for (;;) {
        int code = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr);
        if (code == -1) break;
        if (code == kHelp || code == 'h') {
            // Reading goes on after a request for help, so a mistake further along the line is
            // still answered.
            out.help = true;
            continue;
        }
        if (code == kVersion || code == 'V') {
            out.version = true;
            continue;
        }
        const OptionDefinition* definition =
            code == '?' || code == ':' ? nullptr : definitionOfCode(definitions, code);
        if (definition == nullptr) return mistakeOf(code, argv, definitions);
        // The definition is kept as a pointer into the caller's vector, which must outlive `out`
        // and stay unchanged. optarg is null for a flag or for an optional value left out.
        GivenOption given{definition, optarg != nullptr ? optarg : "", optarg != nullptr, {}};
        if (definition->kind == OptionDefinition::Kind::Date) {
            std::string why = whyNotADate(given.value.c_str());
            if (!why.empty()) return dashed(*definition) + " " + why;
            parseIsoDate(given.value.c_str(), given.date);
        }
        out.options.push_back(given);
    }
    // Unless POSIXLY_CORRECT is set, GNU getopt moves operands behind the options as it scans, so
    // the caller's argv may be reordered and what is left from optind on is operands.
    for (int i = optind; i < argc; ++i) out.operands.push_back(argv[i]);
    return "";
}

std::string takeDate(const CommandLineRead& read, const char* name, CalendarDate& date) {
    // The check comes before the assignment, so a repeated option leaves `date` as it was.
    if (read.count(name) > 1) return std::string("--") + name + " given twice";
    if (const GivenOption* given = read.last(name)) date = given->date;
    return "";
}

std::string versionLine(const char* program) {
    return std::string(program) + " " + GLOMMERAX_VERSION;
}
