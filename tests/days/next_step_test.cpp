// The next step in words: the commands it gives must run as written when
// pasted into a shell, whatever the source is called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "days/next_step.h"

namespace {

struct Word {
    const char* path;
    const char* shown;
};

// Each row pairs a path with the shell word it must become. A word made of harmless characters
// stays bare, and anything else goes into single quotes.
class ShellWords : public ::testing::TestWithParam<Word> {};

TEST_P(ShellWords, ReadBackAsThePath) { EXPECT_EQ(shellWord(GetParam().path), GetParam().shown); }

// A single quote cannot stand inside single quotes, so it's.glx closes them, writes \' and opens
// them again: 'it'\''s.glx'. The empty path must become '' because otherwise the shell would see
// no argument there.
INSTANTIATE_TEST_SUITE_P(
    Paths, ShellWords,
    ::testing::Values(Word{"fizzbuzz.glx", "fizzbuzz.glx"},
                      Word{"../some-dir/a_b,c+d=e:f@g%h.glx", "../some-dir/a_b,c+d=e:f@g%h.glx"},
                      Word{"my program.glx", "'my program.glx'"},
                      Word{"it's.glx", "'it'\\''s.glx'"}, Word{"$HOME*;.glx", "'$HOME*;.glx'"},
                      Word{"", "''"}, Word{"-n", "-n"}));

CalendarDate dayOf(int year, int month, int day) {
    CalendarDate date;
    dateFromYmd(year, month, day, date);
    return date;
}

TEST(NextStepLines, NameEachDayWithItsCommandOrSayThatNoneWasFound) {
    NextStep step;
    // One step is changed in stages below, and fields set earlier keep their values. The date in
    // from is the first day of the 366 that the sentences speak of.
    step.from = dayOf(2026, 12, 25);
    step.loadsAsWritten = true;
    step.asWritten = dayOf(2026, 12, 28);
    EXPECT_EQ(nextStepLines(step, "my fizzbuzz.glx"),
              (std::vector<std::string>{
                  "the nearest day it loads as written is 2026-12-28: glommerax-days --run "
                  "2026-12-28 'my fizzbuzz.glx'",
                  "it loads once fitted on none of the 366 days from 2026-12-25"}));
    // asWritten still holds 28 December, but with its flag off the date must not show: the line
    // now says that none was found.
    step.loadsAsWritten = false;
    step.loadsOnceFitted = true;
    step.onceFitted = dayOf(2027, 1, 2);
    // The fitted program goes to the working folder, never onto its source.
    EXPECT_EQ(nextStepLines(step, "../d/x-2027-01-02.glx"),
              (std::vector<std::string>{
                  "it loads as written on none of the 366 days from 2026-12-25",
                  "the nearest day it loads once fitted is 2027-01-02: glommerax-fit "
                  "../d/x-2027-01-02.glx --for 2027-01-02 > x-2027-01-02-2027-01-02.glx"}));
    // This flag outranks loadsOnceFitted, which is still true from above, so a single line
    // pointing to the checker replaces both sentences.
    step.loadsOnNoDay = true;
    EXPECT_EQ(nextStepLines(step, "f.glx"),
              (std::vector<std::string>{"glommerax-check f.glx shows every problem of it"}));
}

// The folder and a final .glx are dropped before the day is added. In dir/.glx nothing would be
// left in front of the ending, so there .glx counts as the name itself and stays.
TEST(FittedNames, AreTheSourcesNameAndTheDayInTheWorkingFolder) {
    EXPECT_EQ(fittedName("fizzbuzz.glx", "2026-12-28"), "fizzbuzz-2026-12-28.glx");
    EXPECT_EQ(fittedName("/a/b/prog", "2026-12-28"), "prog-2026-12-28.glx");
    EXPECT_EQ(fittedName("dir/.glx", "2026-12-28"), ".glx-2026-12-28.glx");
}

}  // namespace
