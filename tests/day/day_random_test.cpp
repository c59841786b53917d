/*
 * Checks the generator that turns a calendar date into pseudo-random numbers, and the date
 * arithmetic that feeds it. A date is built from numbers or ISO text, seed() fills the generator's
 * state from it, and next() then draws. Fixed numbers pin one day's sequence, while the range and
 * slot tests guard what next() may answer and touch.
 */
#include <gtest/gtest.h>

#include "day/day_random.h"

namespace {

// A failing EXPECT_TRUE lets the test go on with the date as it stands; googletest's ASSERT macros
// do not fit a function that returns a value.
CalendarDate dateOf(int year, int month, int day) {
    CalendarDate date;
    EXPECT_TRUE(dateFromYmd(year, month, day, date));
    return date;
}

TEST(DayRandom, WorkedExampleOf27January2001) {
    CalendarDate date = dateOf(2001, 1, 27);
    EXPECT_EQ(date.yearsSince1900, 101);
    // Days of the year count from 0, so 27 January is 26; days of the week count from Sunday as 0,
    // so this Saturday is 6.
    EXPECT_EQ(date.dayOfYear, 26);
    EXPECT_EQ(date.dayOfWeek, 6);
    DayRandom random;
    random.seed(date);
    // This is (101 * 365 + 26) * 26 * 65: 36891 * 26 gives 959166, and that times 65 gives
    // 62345790.
    EXPECT_EQ(random.state2, 62345790);
    EXPECT_EQ(random.shuffleTable[0], 992851244);
    EXPECT_EQ(random.lastValue, 992851244);
    const int32_t expected[] = {15060036, 889734,  6908872,  6657049, 11368348, 2025563,
                                8959091,  5231370, 16339661, 9468736, 14750606, 16619267};
    for (int32_t value : expected) EXPECT_EQ(random.next(), value);
}

// The day of the year is a factor of the seed and is 0 on 1 January, so the whole state stays
// zero.
TEST(DayRandom, NewYearsDayGivesZeroEverywhere) {
    DayRandom random;
    random.seed(dateOf(2026, 1, 1));
    EXPECT_EQ(random.state1, 0);
    EXPECT_EQ(random.state2, 0);
    EXPECT_EQ(random.lastValue, 0);
    for (int32_t slot : random.shuffleTable) EXPECT_EQ(slot, 0);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(random.next(), 0);
}

TEST(DayRandom, SundayLeavesTheSeedUnshifted) {
    // 2026-12-20 is a Sunday: s = 126 * 365 + 353, times the day of the year.
    DayRandom random;
    CalendarDate sunday = dateOf(2026, 12, 20);
    EXPECT_EQ(sunday.dayOfWeek, 0);
    random.seed(sunday);
    EXPECT_EQ(random.state2, (126 * 365 + 353) * 353);
}

TEST(DayRandom, EveryAnswerOfEveryDayStaysIn24Bits) {
    for (int year : {1970, 2001, 2026, 2100}) {
        CalendarDate date = dateOf(year, 1, 1);
        // None of the four years is a leap year, so 366 days run on to the next 1 January.
        for (int day = 0; day < 366; ++day, date = addDays(date, 1)) {
            DayRandom random;
            random.seed(date);
            for (int draw = 0; draw < 28; ++draw) {
                int32_t value = random.next();
                ASSERT_GE(value, 0);
                ASSERT_LE(value, 16777215);
            }
        }
    }
}

TEST(DayRandom, ASlotPastTheTableWrapsInsteadOfLeavingIt) {
    // A crafted state whose last value would pick slot 32.
    DayRandom random;
    for (int32_t i = 0; i < DayRandom::kTableSize; ++i) random.shuffleTable[i] = 1000 + i;
    random.state1 = 12345;
    random.state2 = 3;
    random.lastValue = 2147483600;
    int32_t value = random.next();
    EXPECT_EQ(random.slot, 0);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 16777215);
    // Slot 0 is left out because it is the one drawn from; a lost marker elsewhere would mean a
    // write to the wrong entry.
    for (int32_t i = 1; i < DayRandom::kTableSize; ++i) EXPECT_EQ(random.shuffleTable[i], 1000 + i);
}

TEST(CalendarDate, ParsesAndRejectsDates) {
    CalendarDate date;
    EXPECT_TRUE(parseIsoDate("2024-02-29", date));
    EXPECT_EQ(date.dayOfYear, 59);
    EXPECT_EQ(date.dayOfWeek, 4);
    EXPECT_FALSE(parseIsoDate("2023-02-29", date));
    EXPECT_FALSE(parseIsoDate("2023-13-01", date));
    EXPECT_FALSE(parseIsoDate("2023-1-01", date));
    EXPECT_FALSE(parseIsoDate("2023-01-01x", date));
    // Exactly four, two and two digits: no sign, blank or shorter field that
    // a number reader would take.
    for (const char* text : {"+027-01-01", "2027-+1-01", " 2027-1-01", "2027-01- 1", "2027-01-+1",
                             "-027-01-01", "2027/01/01", "20270-1-01", "2027-01-1 ", ""}) {
        EXPECT_FALSE(parseIsoDate(text, date)) << '"' << text << '"';
    }
    EXPECT_TRUE(parseIsoDate("0001-01-01", date));
    // Crossing the year's end must carry into the year and restart the day count at 0.
    CalendarDate next = addDays(dateOf(2026, 12, 31), 1);
    EXPECT_EQ(next.yearsSince1900, 127);
    EXPECT_EQ(next.dayOfYear, 0);
    EXPECT_EQ(next.dayOfWeek, 5);
}

}  // namespace
