#include "driver/options.h"

#include <getopt.h>

#include <cstring>

namespace {

constexpr int kHelp = 256;
constexpr int kVersion = 257;
// getopt_long answers the index of a long option that has no letter offset
// by this, so that it never meets a letter's code.
constexpr int kFirstLongOnly = 1000;

std::string dashed(const OptionSpec& spec) { return std::string("--") + spec.name; }

std::string optionTable(const std::vector<OptionSpec>& specs, std::vector<option>& table) {
    std::string letters = ":hV";  // ':' first: a missing value is told apart
    for (size_t i = 0; i < specs.size(); ++i) {
        const OptionSpec& spec = specs[i];
        int hasValue = spec.kind == OptionSpec::Kind::Flag            ? no_argument
                       : spec.kind == OptionSpec::Kind::OptionalValue ? optional_argument
                                                                      : required_argument;
        int code = spec.letter != 0 ? spec.letter : kFirstLongOnly + static_cast<int>(i);
        table.push_back({spec.name, hasValue, nullptr, code});
        if (spec.letter != 0) {
            letters += spec.letter;
            if (hasValue == required_argument) letters += ':';
            if (hasValue == optional_argument) letters += "::";
        }
    }
    table.push_back({"help", no_argument, nullptr, kHelp});
    table.push_back({"version", no_argument, nullptr, kVersion});
    table.push_back({nullptr, 0, nullptr, 0});
    return letters;
}

const OptionSpec* specOfCode(const std::vector<OptionSpec>& specs, int code) {
    for (size_t i = 0; i < specs.size(); ++i) {
        if (code == kFirstLongOnly + static_cast<int>(i) || code == specs[i].letter) {
            return &specs[i];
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

std::string mistakeOf(int code, char** argv, const std::vector<OptionSpec>& specs) {
    int at = optind - 1;
    const OptionSpec* spec = specOfCode(specs, optopt);
    if (code == ':') {
        if (spec == nullptr) return writtenOption(argv, at) + " needs a value";
        std::string needs =
            spec->kind == OptionSpec::Kind::Date ? " needs a date" : " needs a value";
        return dashed(*spec) + needs + (spec->valueName != nullptr ? " " : "") +
               (spec->valueName != nullptr ? spec->valueName : "");
    }
    // A known long option given "=value" that takes none.
    if (optopt != 0 && (spec != nullptr || optopt == kHelp || optopt == kVersion) &&
        std::strchr(argv[at], '=') != nullptr) {
        return writtenOption(argv, at) + " takes no value";
    }
    if (optopt != 0 && optopt < 128) return std::string("unknown option -") + char(optopt);
    return "unknown option " + writtenOption(argv, at);
}

}  // namespace

const GivenOption* CommandLineRead::last(const char* name) const {
    const GivenOption* found = nullptr;
    for (const GivenOption& given : options) {
        if (std::strcmp(given.spec->name, name) == 0) found = &given;
    }
    return found;
}

int CommandLineRead::count(const char* name) const {
    int found = 0;
    for (const GivenOption& given : options) found += std::strcmp(given.spec->name, name) == 0;
    return found;
}

std::string readCommandLine(int argc, char** argv, const std::vector<OptionSpec>& specs,
                            CommandLineRead& out) {
    std::vector<option> table;
    std::string letters = optionTable(specs, table);
    // Each reading starts afresh, and getopt says nothing itself.
    optind = 0;
    opterr = 0;
    for (;;) {
        int code = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr);
        if (code == -1) break;
        if (code == kHelp || code == 'h') {
            out.help = true;
            continue;
        }
        if (code == kVersion || code == 'V') {
            out.version = true;
            continue;
        }
        const OptionSpec* spec = code == '?' || code == ':' ? nullptr : specOfCode(specs, code);
        if (spec == nullptr) return mistakeOf(code, argv, specs);
        GivenOption given{spec, optarg != nullptr ? optarg : "", optarg != nullptr, {}};
        if (spec->kind == OptionSpec::Kind::Date) {
            std::string why = whyNotADate(given.value.c_str());
            if (!why.empty()) return dashed(*spec) + " " + why;
            parseIsoDate(given.value.c_str(), given.date);
        }
        out.options.push_back(given);
    }
    for (int i = optind; i < argc; ++i) out.operands.push_back(argv[i]);
    return "";
}

std::string takeDate(const CommandLineRead& read, const char* name, CalendarDate& date) {
    if (read.count(name) > 1) return std::string("--") + name + " given twice";
    if (const GivenOption* given = read.last(name)) date = given->date;
    return "";
}

std::string versionLine(const char* program) {
    return std::string(program) + " " + GLOMMERAX_VERSION;
}
