// Every refusal: nothing is fitted, the reason begins with the place it is
// about, and the nearest days that can take the program follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fit/fit_support.h"
#include "fit/fitter.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"
#include "support/process_runner.h"

using fit_support::dateOf;
using fit_support::firstDayWhere;

namespace {

// A refusal ends in one of these: kNearest is followed by a list of dates, while kNoDay is the
// very end of the text.
const char kNearest[] = "\nnearest days it can be fitted to: ";
const char kNoDay[] = "\nno day of the next 365 lets it be fitted";

// One refusal: a program, the kind of day that must refuse it, and the reason expected.
struct RefusalCase {
    const char* name;
    // Owned, because one row builds its text at run time and a plain pointer into that temporary
    // would dangle.
    std::string source;
    // Takes no argument: it reads the global interpreter.rules, so it means something only after a
    // day's rules are put in force, as firstDayWhere does before each call.
    std::function<bool()> day;
    // The reason after the source's name, LINE:COLUMN: first, with %s for
    // the date, before the nearest days.
    const char* reason;
};

class FitRefusals : public ::testing::TestWithParam<RefusalCase> {
protected:
    // The day search leaves its last day's rules in the global interpreter, and they must not
    // reach the next test.
    void TearDown() override { resetInterpreterState(); }
};

// Checks the refusal in two parts: the text up to the dates against the row, then the dates
// against a search of its own that fits the same file day by day.
TEST_P(FitRefusals, NameThePlaceAndTheNearestDaysThatTakeIt) {
    const RefusalCase& row = GetParam();
    TemporaryFolder work;
    work.write("refused.glx", row.source);
    std::string path = work.file("refused.glx");
    CalendarDate day = firstDayWhere(row.day);
    FitResult result = fitProgram(path.c_str(), day);
    EXPECT_FALSE(result.fitted);
    EXPECT_EQ(result.program, "");
    char reason[512];
    // The row's text is the format string, so it holds exactly one %s, and a literal percent sign
    // in it would have to be doubled.
    std::snprintf(reason, sizeof reason, row.reason, isoDate(day).c_str());
    std::string expected = path + ":" + reason + kNearest;
    // Must be an ASSERT: once the prefix matches, the refusal is at least as long as expected, and
    // the substr below cannot throw.
    ASSERT_EQ(result.refusal.substr(0, expected.size()), expected) << result.refusal;
    // The days named are the first three after it that take the program.
    std::string named = result.refusal.substr(expected.size());
    std::string found;
    // Three dates hold only two commas, so the comma count alone would let in a fourth. The length
    // check at the end of the body normally stops the loop first, once the list built here is as
    // long as the one named.
    for (int ahead = 1; ahead <= 365 && std::count(found.begin(), found.end(), ',') < 3; ++ahead) {
        CalendarDate later = addDays(day, ahead);
        if (fitProgram(path.c_str(), later).fitted)
            found += (found.empty() ? "" : ", ") + isoDate(later);
        if (found.size() >= named.size()) break;
    }
    // Equality catches both a fitting day that was passed over and a named day that does not take
    // the program.
    EXPECT_EQ(named, found);
}

// The GOTO, GOSUB and DIV rows pick their day by the counterpart being allowed, and so rely on
// that day not allowing both. Places count from 1: "COPY 1 TO " is ten characters, which puts x at
// 1:11.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FitRefusals,
    ::testing::Values(
        RefusalCase{"GotoOnAGosubDay", "COPY 1 TO CELL 1\nGOTO 5\n",
                    [] { return interpreter.rules.allowed[kGosub] != 0; },
                    "2:1: GOTO is not allowed on %s, and nothing else does what it does"},
        RefusalCase{"GosubOnAGotoDay", "GOSUB 5\n",
                    [] { return interpreter.rules.allowed[kGoto] != 0; },
                    "1:1: GOSUB is not allowed on %s, and nothing else does what it does"},
        RefusalCase{"DivOnAModDay", "\n\nDIV 2 BY CELL 1\n",
                    [] { return interpreter.rules.allowed[kMod] != 0; },
                    "3:1: DIV is not allowed on %s, and nothing else does what it does"},
        RefusalCase{"ModInABodyOnADivDay", "IF 1 THEN MOD 2 BY CELL 1\n",
                    [] {
                        // IF-THEN must be allowed too, so that the refusal is about the MOD in the
                        // body, at column 11 after the ten characters of "IF 1 THEN ".
                        return interpreter.rules.allowed[kDiv] != 0 &&
                               interpreter.rules.allowed[kIfThen] != 0;
                    },
                    "1:11: MOD is not allowed on %s, and nothing else does what it does"},
        RefusalCase{"AFormWithoutAnEquivalent",
                    "IF CELL 1 THEN WRITE INTEGER 1 ELSE WRITE INTEGER 2\n",
                    [] { return interpreter.rules.allowed[kIfThenElse] == 0; },
                    "1:1: IF-THEN-ELSE is not allowed on %s, and no form allowed then does "
                    "exactly what it does"},
        RefusalCase{"ALoopWithoutAnEquivalent", "DO READ INTEGER CELL 1 WHILE CELL 1\n",
                    [] {
                        // All three loop forms must be off, so that the day does not offer one of
                        // the others in place of DO-WHILE.
                        return interpreter.rules.allowed[kDoWhile] == 0 &&
                               interpreter.rules.allowed[kDoUntil] == 0 &&
                               interpreter.rules.allowed[kRepeatUntil] == 0;
                    },
                    "1:1: DO-WHILE is not allowed on %s, and no form allowed then does "
                    "exactly what it does"},
        RefusalCase{"NoNamePasses", "COPY 1 TO x\n",
                    [] { return interpreter.rules.maxNameLength == 0; },
                    "1:11: the name \"x\" breaks the rules of %s, and no name can meet them: names "
                    "must be less than 0 characters long, and every name has one at least"},
        // A new name longer than the old would make the line too long for
        // the preprocessor, which would cut it in two.
        RefusalCase{
            "ALineTheRenamingMakesTooLong", "COPY 1 TO x //" + std::string(10220, '.') + "\n",
            [] {
                // The source line has 14 + 10220 = 10234 characters. A name of ten or more in
                // place of x adds at least nine, giving 10243 or more.
                return interpreter.rules.minNameLength >= 10 &&
                       interpreter.rules.lowNameChar == 0 && interpreter.rules.countedChar == 0;
            },
            "1:1: the fitted line would not pass the preprocessor unchanged"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoadFailureCase {
    const char* name;
    const char* source;
    // What the interpreter prints, with %s for the source path.
    const char* messages;
};

class FitLoadFailures : public ::testing::TestWithParam<LoadFailureCase> {
protected:
    void TearDown() override { resetInterpreterState(); }
};

TEST_P(FitLoadFailures, AreRefusedWithTheInterpretersMessages) {
    TemporaryFolder work;
    work.write("broken.glx", GetParam().source);
    std::string path = work.file("broken.glx");
    // The date is arbitrary, since these sources fail to load whatever the day.
    FitResult result = fitProgram(path.c_str(), dateOf(2027, 3, 3));
    EXPECT_FALSE(result.fitted);
    EXPECT_TRUE(result.loadsOnNoDay);
    char messages[1024];
    std::snprintf(messages, sizeof messages, GetParam().messages, path.c_str());
    // Compared whole, unlike the day refusals: the messages must be followed directly by kNoDay,
    // with no dates.
    EXPECT_EQ(result.refusal, std::string("it does not load on any day: ") + messages + kNoDay);
}

// Messages printed one after another are expected run together, with nothing between them. In the
// include row the backslash before the dot is gone from the name reported.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FitLoadFailures,
    ::testing::Values(
        LoadFailureCase{"SyntaxError", "COPY 1 TO CELL 1\nFROB 2\n",
                        "ERROR in line 2 : user lacks knowledge, probably\n>> \"FROB 2\"UNABLE TO "
                        "READ FILE %s"},
        LoadFailureCase{"MissingInclude", "STOP\n##<no-such-file\\.glx.\n",
                        "*** ERROR, unable to open file no-such-file.glx for readingUNABLE TO READ "
                        "FILE %s"},
        LoadFailureCase{
            "BadDirective", "##Q\n",
            "*** ERROR, unknown preprocessor directive \"##Q\" in line 1.UNABLE TO READ "
            "FILE %s"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is never written, so opening it fails. The path appears twice in the text, which is why
// it is joined here instead of using a one-%s row.
TEST(FitRefusal, AMissingSourceIsTheInterpretersMessage) {
    TemporaryFolder work;
    std::string path = work.file("absent.glx");
    FitResult result = fitProgram(path.c_str(), dateOf(2027, 3, 3));
    EXPECT_FALSE(result.fitted);
    EXPECT_EQ(result.refusal, "it does not load on any day: *** ERROR, unable to open file " +
                                  path + " for readingUNABLE TO READ FILE " + path + kNoDay);
    // A plain TEST has no fixture to do this on the way out.
    resetInterpreterState();
}

}  // namespace
