/*
 * Checks the calendar text that calendarOf makes from a list of marked days, once plain and once
 * coloured. Both tests take the same three days from threeDays and differ just in the second
 * argument, so the plain one pins the whole grid and the coloured one looks for single cells.
 */
#include <gtest/gtest.h>

#include <string>

#include "days/days_calendar.h"

namespace {

// Gives 1, 2 and 3 March 2027 one mark each, in the order of the array. That 1 March is a Monday,
// so the first row of the grid must open with an empty Sunday.
std::vector<MarkedDay> threeDays() {
    std::vector<MarkedDay> days;
    CalendarDate first;
    dateFromYmd(2027, 3, 1, first);
    DayMark marks[] = {DayMark::Loads, DayMark::LoadsOnceFitted, DayMark::No};
    for (int i = 0; i < 3; ++i) days.push_back({addDays(first, i), marks[i]});
    return days;
}

TEST(DaysCalendar, MarksEachDayAndLeavesTheOthersBlank) {
    std::string calendar = calendarOf(threeDays(), false);
    EXPECT_EQ(calendar,
              "         March 2027\n"
              "Su  Mo  Tu  We  Th  Fr  Sa\n"
              "     1*  2+  3.  4   5   6\n"
              " 7   8   9  10  11  12  13\n"
              "14  15  16  17  18  19  20\n"
              "21  22  23  24  25  26  27\n"
              "28  29  30  31\n"
              "\n"
              "* loads as written   + loads once fitted   . does not load\n");
}

// The colour repeats the mark; the marks stay, so the grid reads the same
// without it.
TEST(DaysCalendar, ColoursTheMarkedDaysOnATerminal) {
    std::string calendar = calendarOf(threeDays(), true);
    // The escape codes go around the padded number together with its mark, and the reset follows
    // at once, so the colour cannot run on into the next cell.
    EXPECT_NE(calendar.find("\033[32m 1*\033[0m"), std::string::npos) << calendar;
    EXPECT_NE(calendar.find("\033[33m 2+\033[0m"), std::string::npos);
    EXPECT_NE(calendar.find("\033[2m 3.\033[0m"), std::string::npos);
    EXPECT_NE(calendar.find(" 4   5"), std::string::npos);
}

}  // namespace
