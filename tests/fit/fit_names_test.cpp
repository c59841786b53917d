// New names: they pass the day's rules, read back as names, keep what they
// can of the old name, and every spelling of one name becomes one new name.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "day/name_space.h"
#include "fit/fit_support.h"
#include "fit/fitter.h"
#include "fit/name_maker.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"
#include "support/process_runner.h"

using fit_support::dateOf;
using fit_support::runText;

namespace {

class FitNames : public ::testing::Test {
protected:
    void TearDown() override { resetInterpreterState(); }
};

// The names a fitted program declares, in the order of its DECLAREs.
// The name is what follows the line's last " AS " after its DECLARE, up to
// a blank.
std::vector<std::string> declaredNames(const std::string& program) {
    std::vector<std::string> names;
    std::istringstream lines(program);
    for (std::string line; std::getline(lines, line);) {
        size_t declare = line.find("DECLARE ");
        if (declare == std::string::npos) continue;
        size_t as = line.rfind(" AS ");
        if (as == std::string::npos || as < declare + 7) continue;
        size_t start = as + 4;
        size_t end = line.find_first_of(" \t\r", start);
        std::string name = line.substr(start, end == std::string::npos ? end : end - start);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

TEST_F(FitNames, MeetTheTightRulesOf27January2001) {
    // 14 to 62 characters from '7' to 'b', and 'I' 12 times modulo 17.
    TemporaryFolder work;
    const std::string source =
        "DECLARE CELL 1 AS row\nDECLARE CELL 2 AS Counter\nCOPY 5 TO ROW\n"
        "ADD row TO counter\nADD Row TO COUNTER\nWRITE INTEGER counter\n";
    work.write("tight.glx", source);
    CalendarDate day = dateOf(2001, 1, 27);
    FitResult result = fitProgram(work.file("tight.glx").c_str(), day);
    ASSERT_TRUE(result.fitted) << result.refusal;
    EXPECT_EQ(result.renamedNames, 2);
    std::vector<std::string> names = declaredNames(result.program);
    ASSERT_EQ(names.size(), 2u) << result.program;
    for (const std::string& name : names) {
        EXPECT_GE(name.size(), 14u) << name;
        EXPECT_LT(name.size(), 63u) << name;
        EXPECT_EQ(std::count(name.begin(), name.end(), 'I') % 17, 12) << name;
        for (char byte : name) EXPECT_TRUE(byte >= '7' && byte <= 'b') << name;
    }
    // Lower case lies above 'b': the old names come back in capitals.
    EXPECT_EQ(names[0].rfind("ROW", 0), 0u) << names[0];
    EXPECT_EQ(names[1].rfind("COUNTER", 0), 0u) << names[1];
    // All spellings of each name became the one new spelling.
    for (const char* old : {"row", "Row", "ROW ", "counter", "Counter", "COUNTER\n"}) {
        EXPECT_EQ(result.program.find(old), std::string::npos) << old;
    }
    size_t uses = 0;
    for (size_t at = result.program.find(names[1]); at != std::string::npos;
         at = result.program.find(names[1], at + 1)) {
        ++uses;
    }
    EXPECT_EQ(uses, 4u);
    EXPECT_EQ(runText(result.program, "", &day), runText(source, ""));
    EXPECT_EQ(runText(source, ""), "10 ");
}

// A name that is a prefix of a keyword, one that is a keyword's spelling in
// lower case, and one that starts with digits (only DECLARE can spell that).
TEST_F(FitNames, KeywordPrefixesAndLeadingDigitsStayNamesOnEveryDayTheyAreFitted) {
    TemporaryFolder work;
    const std::string source =
        "DECLARE CELL 1 AS CEL\nDECLARE CELL 2 AS D\nDECLARE CELL 3 AS cell\n"
        "DECLARE 5 AS 9LIVES\nCOPY 3 TO CEL\nCOPY 4 TO cell\nADD CEL TO D\nADD cell TO D\n"
        "WRITE INTEGER D\nWRITE INTEGER cell\n";
    work.write("prefix.glx", source);
    FitSession session;
    ASSERT_TRUE(session.prepare(work.file("prefix.glx").c_str())) << session.failure;
    int fittedWithNewNames = 0;
    for (int day = 0; day < 365; ++day) {
        CalendarDate date = addDays(dateOf(2027, 1, 1), day);
        FitResult result = session.fitTo(date);
        if (!result.fitted || result.renamedNames == 0) continue;
        ++fittedWithNewNames;
        // A name that passes stays as it is, 9LIVES too; a new one never
        // starts with a digit.
        std::vector<std::string> names = declaredNames(result.program);
        std::vector<std::string> old = declaredNames(source);
        ASSERT_EQ(names.size(), old.size());
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == old[i]) continue;
            EXPECT_FALSE(names[i][0] >= '0' && names[i][0] <= '9')
                << isoDate(date) << " " << names[i];
            EXPECT_NE(names[i], "CELL") << isoDate(date);
        }
        ASSERT_EQ(runText(result.program, "", &date), "7 4 ") << isoDate(date) << "\n"
                                                              << result.program;
    }
    EXPECT_GT(fittedWithNewNames, 100);
}

TEST_F(FitNames, TheMakerNeverAnswersAKeywordOrALeadingDigit) {
    resetInterpreterState();
    // Capitals and digits only, four or more characters.
    interpreter.rules.minNameLength = 4;
    interpreter.rules.lowNameChar = 48;
    interpreter.rules.highNameChar = 90;
    NameMaker maker(interpreter.rules);
    EXPECT_FALSE(maker.fits("CELL"));
    EXPECT_FALSE(maker.fits("9LIVES"));
    std::unordered_set<std::string> taken = {"cell", "9lives"};
    std::string cell = maker.make("cell", taken);
    EXPECT_NE(cell, "CELL");
    EXPECT_TRUE(maker.fits(cell)) << cell;
    std::string lives = maker.make("9lives", taken);
    EXPECT_TRUE(maker.fits(lives)) << lives;
    EXPECT_NE(lives.find("9LIVES"), std::string::npos) << lives;
    // Names already taken, in any case, are never given again.
    taken.insert(foldedName(cell));
    std::string again = maker.make("cell", taken);
    EXPECT_NE(foldedName(again), foldedName(cell));
}

// A counted character that can stand in no name, and the first of January,
// when names must be shorter than 0 characters: refused with the reason.
TEST_F(FitNames, RulesThatNoNameMeetsAreTheReason) {
    TemporaryFolder work;
    work.write("name.glx", "COPY 1 TO row\n");
    std::string path = work.file("name.glx");
    CalendarDate countedDay{};
    bool found = false;
    for (int day = 0; day < 3 * 365 && !found; ++day) {
        countedDay = addDays(dateOf(2027, 1, 1), day);
        useRulesOf(countedDay.yearsSince1900 + 1900, countedDay.month, countedDay.dayOfMonth);
        found = whyNoNamePasses(interpreter.rules).find("is no identifier character") !=
                std::string::npos;
    }
    ASSERT_TRUE(found);
    for (const CalendarDate& day : {countedDay, dateOf(2027, 1, 1)}) {
        FitResult result = fitProgram(path.c_str(), day);
        EXPECT_FALSE(result.fitted);
        useRulesOf(day.yearsSince1900 + 1900, day.month, day.dayOfMonth);
        std::string expected =
            path + ":1:11: the name \"row\" breaks the rules of " + isoDate(day) +
            ", and no name can meet them: " + whyNoNamePasses(interpreter.rules) +
            "\nnearest days it can be fitted to: ";
        EXPECT_EQ(result.refusal.substr(0, expected.size()), expected) << result.refusal;
    }
}

// With names of one character only, a program of more names than there are
// characters runs out of them.
TEST_F(FitNames, TooManyNamesForTheNamesADayAllows) {
    CalendarDate day{};
    bool found = false;
    for (int n = 0; n < 20 * 365 && !found; ++n) {
        day = addDays(dateOf(2027, 1, 1), n);
        useRulesOf(day.yearsSince1900 + 1900, day.month, day.dayOfMonth);
        found = interpreter.rules.maxNameLength == 2 && whyNoNamePasses(interpreter.rules).empty();
    }
    ASSERT_TRUE(found);
    std::string source;
    for (int i = 0; i < 80; ++i) source += "COPY 1 TO name" + std::to_string(i) + "\n";
    TemporaryFolder work;
    work.write("many.glx", source);
    FitSession session;
    ASSERT_TRUE(session.prepare(work.file("many.glx").c_str()));
    FitResult result = session.fitTo(day);
    EXPECT_FALSE(result.fitted);
    EXPECT_NE(result.refusal.find(", and no other name free in the program meets them"),
              std::string::npos)
        << result.refusal;
    // At the name's first place.
    EXPECT_EQ(result.refusal.rfind(work.file("many.glx") + ":41:11: the name \"name40\" ", 0), 0u)
        << result.refusal;
}

}  // namespace
