// The companions read their command lines alike: one table of cases, run
// against each of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/blackbox.h"

namespace {

struct Companion {
    const char* program;
    const char* binary;
    const char* dateOption;          // the option that names the day
    std::vector<std::string> extra;  // what a run needs besides the source
};

// The last row's extra "1" is passed wherever a case says "$EXTRA"; for the other two that mark
// adds nothing.
const Companion kCompanions[] = {
    {"glommerax-check", GLOMMERAX_CHECK_BINARY, "--for", {}},
    {"glommerax-fit", GLOMMERAX_FIT_BINARY, "--for", {}},
    {"glommerax-days", GLOMMERAX_DAYS_BINARY, "--from", {"1"}},
};

// "$DATE" in the arguments stands for the companion's date option, "$EXTRA"
// for its extra arguments; "$P" in the texts for its name.
struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* output;  // the start of standard output, for status 0
    const char* error;   // the first line of standard error, for status 2
};

// Points into kCompanions and kCases, which last as long as the program, so copies of a row stay
// valid.
struct Row {
    const Companion* companion;
    const OptionCase* option;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.companion->program << " " << row.option->name;
}

// For status 0 the output is only a prefix, so the rows with an empty one check nothing but the
// status. For status 2 the error must match the whole first line.
const OptionCase kCases[] = {
    {"Help", {"--help"}, 0, "usage: $P ", ""},
    {"HelpLetter", {"-h"}, 0, "usage: $P ", ""},
    {"Version", {"--version"}, 0, "$P 0.", ""},
    {"VersionLetter", {"-V"}, 0, "$P 0.", ""},
    {"DateAfterEquals", {"prog.glx", "$DATE=2020-04-05", "$EXTRA"}, 0, "", ""},
    {"DateAsNextWord", {"$DATE", "2020-04-05", "prog.glx", "$EXTRA"}, 0, "", ""},
    {"DashedSourceAfterDoubleDash", {"$DATE=2020-04-05", "--", "-dashed.glx", "$EXTRA"}, 0, "", ""},
    {"UnknownLong", {"prog.glx", "--bogus"}, 2, "", "$P: unknown option --bogus"},
    {"UnknownLetter", {"prog.glx", "-q"}, 2, "", "$P: unknown option -q"},
    {"HelpWithAValue", {"--help=all"}, 2, "", "$P: --help takes no value"},
    {"DateMissing", {"prog.glx", "$DATE"}, 2, "", "$P: $DATE needs a date YYYY-MM-DD"},
    {"NoSuchDay",
     {"prog.glx", "$DATE", "2026-02-30"},
     2,
     "",
     "$P: $DATE 2026-02-30: February has 28 days in 2026"},
    {"NotADate",
     {"prog.glx", "$DATE=2027-1-01"},
     2,
     "",
     "$P: $DATE 2027-1-01: not a date YYYY-MM-DD"},
};

// Replaces every mark, searching from the start again after each replacement, so a value must
// never contain its own mark or the loop would not end. For glommerax-days, "$P: $DATE needs a
// date" becomes "glommerax-days: --from needs a date".
std::string substituted(std::string text, const Companion& companion) {
    for (auto [mark, value] : {std::pair<std::string, std::string>{"$P", companion.program},
                               {"$DATE", companion.dateOption}}) {
        for (size_t at; (at = text.find(mark)) != std::string::npos;) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// Pairs every companion with every case, 3 times 13 rows. The loops must go by reference, since a
// copy's address would dangle once the loop moves on.
std::vector<Row> allRows() {
    std::vector<Row> rows;
    for (const Companion& companion : kCompanions) {
        for (const OptionCase& option : kCases) rows.push_back({&companion, &option});
    }
    return rows;
}

class CompanionOptions : public ::testing::TestWithParam<Row> {};

TEST_P(CompanionOptions, ReadAsCommandLineUsersExpect) {
    const Companion& companion = *GetParam().companion;
    const OptionCase& option = *GetParam().option;
    TemporaryFolder work;
    work.write("prog.glx", "WRITE CHAR 65\n");
    // Present in every run, though only the case with "--" names it; its leading dash would
    // otherwise make it look like an option.
    work.write("-dashed.glx", "WRITE CHAR 65\n");
    ProcessRun run;
    run.executable = companion.binary;
    run.workingDirectory = work.path();
    for (const std::string& argument : option.arguments) {
        // Matched only as a whole argument, because it may grow into several arguments or vanish.
        // An empty list leaves no empty string behind. Other arguments are substituted in place,
        // so "$DATE=2020-04-05" can become "--from=2020-04-05".
        if (argument == "$EXTRA") {
            run.arguments.insert(run.arguments.end(), companion.extra.begin(),
                                 companion.extra.end());
        } else {
            run.arguments.push_back(substituted(argument, companion));
        }
    }
    ProcessResult result = runProcessAndWait(run);
    EXPECT_EQ(result.exitStatus, option.status) << result.standardError;
    if (option.status == 0) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(result.standardOutput.rfind(substituted(option.output, companion), 0), 0u)
            << result.standardOutput;
        return;
    }
    EXPECT_EQ(result.standardOutput, "");
    // Without a newline, find gives npos and substr keeps the whole text.
    std::string firstLine = result.standardError.substr(0, result.standardError.find('\n'));
    EXPECT_EQ(firstLine, substituted(option.error, companion));
    // The leading newline demands that the usage start a line of its own after the error.
    EXPECT_NE(result.standardError.find("\nusage: " + std::string(companion.program)),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, CompanionOptions, ::testing::ValuesIn(allRows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // Test names may not contain dashes, so "glommerax-fit_Help" is
                             // turned into "glommerax_fit_Help". Putting the companion first keeps
                             // names distinct where the same case runs for all three.
                             std::string name = std::string(info.param.companion->program) + "_" +
                                                info.param.option->name;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
