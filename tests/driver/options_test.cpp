/*
 * Runs the command line reader over a table of argument lists and compares either the mistake it
 * reports or a one-line summary of what it read. The table shares one set of option definitions,
 * kSpecs, so a row depends on the names, letters and kinds given there. Two smaller tests cover
 * the wording for bad dates and the version line.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = OptionDefinition::Kind;

// A letter of 0 means the option has no short form. The last text is what a mistake calls the
// missing value, as in "--days needs a value N"; a flag takes no value and so leaves it out.
const std::vector<OptionDefinition> kSpecs = {{"for", 0, Kind::Date, "YYYY-MM-DD"},
                                              {"format", 0, Kind::Value, "FORMAT"},
                                              {"first", 'f', Kind::Flag},
                                              {"days", 'n', Kind::Value, "N"}};

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string mistake;  // empty when the line reads
    std::string read;     // what was read, as summary() writes it
};

// GoogleTest finds this overload by the type of its argument and uses it to show a row by name in
// its output.
void PrintTo(const OptionCase& row, std::ostream* out) { *out << row.name; }

// Options as name=value in order, then the operands, then help and version.
std::string summary(const CommandLineRead& read) {
    // Each part ends in a space, so the expected texts do too. A flag has an empty value and reads
    // as "first= ".
    std::string text;
    for (const GivenOption& given : read.options) {
        text += std::string(given.definition->name) + "=" + given.value + " ";
    }
    for (const char* operand : read.operands) text += std::string("[") + operand + "] ";
    // Help and version are yes or no, so giving them twice shows them once, and always in this
    // order whatever the order on the line.
    if (read.help) text += "help ";
    if (read.version) text += "version ";
    return text;
}

class CommandLines : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLines, ReadAsCommandLineUsersExpect) {
    const OptionCase& row = GetParam();
    // The tool's own name takes the first place, as in the argv that main receives.
    std::vector<std::string> words = {"tool"};
    words.insert(words.end(), row.arguments.begin(), row.arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must not grow or change from here
    // until the reader is done.
    for (std::string& word : words) argv.push_back(word.data());
    // The null ends argv as the language does for main; the count passed below comes from words
    // and leaves it out.
    argv.push_back(nullptr);
    CommandLineRead read;
    std::string mistake =
        readCommandLine(static_cast<int>(words.size()), argv.data(), kSpecs, read);
    EXPECT_EQ(mistake, row.mistake);
    // After a mistake the contents of read are not compared, so those rows leave their last text
    // empty.
    if (row.mistake.empty()) {
        EXPECT_EQ(summary(read), row.read);
    }
}

// An option given twice is kept twice in order: -n 3 -n4 reads as days=3 days=4, with the value
// apart or joined to its letter. --fir is enough for --first because no other name here begins
// that way. A mistake uses the long name even when the letter was typed, so a bare -n is reported
// as --days.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLines,
    ::testing::Values(
        OptionCase{
            "ValueAfterEquals", {"x.glx", "--for=2020-04-05"}, "", "for=2020-04-05 [x.glx] "},
        OptionCase{
            "ValueAsNextWord", {"--for", "2020-04-05", "x.glx"}, "", "for=2020-04-05 [x.glx] "},
        OptionCase{"OperandsAnywhere", {"a", "--first", "b"}, "", "first= [a] [b] "},
        OptionCase{"Letters", {"-f", "-n", "3", "-n4"}, "", "first= days=3 days=4 "},
        OptionCase{"DoubleDashEndsOptions", {"--", "--first", "-h"}, "", "[--first] [-h] "},
        OptionCase{"LoneDashIsAnOperand", {"-"}, "", "[-] "},
        OptionCase{"HelpAndVersion", {"-h", "--version", "-V", "--help"}, "", "help version "},
        OptionCase{"UnknownLong", {"--colour"}, "unknown option --colour", ""},
        OptionCase{"UnknownLongWithValue", {"--colour=red"}, "unknown option --colour", ""},
        OptionCase{"UnknownLetter", {"-x"}, "unknown option -x", ""},
        OptionCase{"FlagGivenAValue", {"--first=yes"}, "--first takes no value", ""},
        OptionCase{"HelpGivenAValue", {"--help=me"}, "--help takes no value", ""},
        OptionCase{"MissingDate", {"x.glx", "--for"}, "--for needs a date YYYY-MM-DD", ""},
        OptionCase{"MissingValue", {"--format"}, "--format needs a value FORMAT", ""},
        OptionCase{"MissingLetterValue", {"-n"}, "--days needs a value N", ""},
        OptionCase{"NoSuchDay",
                   {"--for", "2026-02-30"},
                   "--for 2026-02-30: February has 28 days in 2026",
                   ""},
        OptionCase{"LeapDay", {"--for=2024-02-29"}, "", "for=2024-02-29 "},
        OptionCase{
            "NoSuchMonth", {"--for=2026-13-01"}, "--for 2026-13-01: there is no month 13", ""},
        OptionCase{"NotADate", {"--for=+027-01-01"}, "--for +027-01-01: not a date YYYY-MM-DD", ""},
        OptionCase{"AbbreviatedLong", {"--fir"}, "", "first= "}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST(DateReasons, SayWhatIsWrongWithTheDate) {
    EXPECT_EQ(whyNotADate("2026-12-25"), "");
    EXPECT_EQ(whyNotADate("2026-04-31"), "2026-04-31: April has 30 days");
    // 2100 can be divided by 100 but not by 400, so it is no leap year. The year is named for
    // February, whose length depends on it, but not for April.
    EXPECT_EQ(whyNotADate("2100-02-29"), "2100-02-29: February has 28 days in 2100");
    EXPECT_EQ(whyNotADate("2026-01-00"), "2026-01-00: there is no day 0");
    EXPECT_EQ(whyNotADate("0000-01-01"), "0000-01-01: the calendar starts in year 1");
    EXPECT_EQ(whyNotADate("2026-1-01"), "2026-1-01: not a date YYYY-MM-DD");
}

TEST(Version, NamesTheProgramAndTheProjectsVersion) {
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the name and a space.
    EXPECT_EQ(versionLine("glommerax-days").rfind("glommerax-days ", 0), 0u);
    EXPECT_GT(versionLine("glommerax-days").size(), std::string("glommerax-days ").size());
}

}  // namespace
