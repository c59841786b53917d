/*
 * Draws marked days as month grids in plain text. calendarOf() sorts the days into months, has
 * monthLines() make a block of equally wide lines for each, and joins up to three blocks side by
 * side before it adds the legend. Colour sequences take up bytes but no columns, so widths are
 * counted apart from the length of the strings.
 */
#include "days/days_calendar.h"

#include <unistd.h>

#include <cstdlib>
#include <map>

namespace {

const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
constexpr int kMonthsAcross = 3;
// Seven cells of four columns: two for the day, one for the mark, a blank.
constexpr size_t kMonthWidth = 28;

char markChar(DayMark mark) {
    switch (mark) {
        case DayMark::Loads:
            return '*';
        case DayMark::LoadsOnceFitted:
            return '+';
        default:
            return '.';
    }
}

const char* colourOf(DayMark mark) {
    switch (mark) {
        case DayMark::Loads:
            return "\033[32m";
        case DayMark::LoadsOnceFitted:
            return "\033[33m";
        default:
            return "\033[2m";
    }
}

const char kColourOff[] = "\033[0m";

struct Month {
    int year;
    int month;
    // Year before month makes the map in calendarOf() run through the months in calendar order,
    // whatever order the days came in.
    bool operator<(const Month& other) const {
        return year != other.year ? year < other.year : month < other.month;
    }
};

// The caller passes the visible width because text.size() would also count the bytes of the colour
// sequences.
std::string padded(std::string text, size_t visible, size_t width) {
    if (visible < width) text.append(width - visible, ' ');
    return text;
}

// The lines of one month, each kMonthWidth columns wide as seen.
std::vector<std::string> monthLines(const Month& month, const std::map<int, DayMark>& marks,
                                    bool colour) {
    std::vector<std::string> lines;
    std::string title =
        std::string(kMonthNames[month.month - 1]) + " " + std::to_string(month.year);
    // "May 2024" has 8 characters, so it is indented by (28 - 8) / 2 = 10 columns.
    size_t indent = (kMonthWidth - title.size()) / 2;
    lines.push_back(padded(std::string(indent, ' ') + title, indent + title.size(), kMonthWidth));
    lines.push_back("Su  Mo  Tu  We  Th  Fr  Sa  ");
    CalendarDate first;
    dateFromYmd(month.year, month.month, 1, first);
    // Sunday is day 0, so a month that starts on a Wednesday, day 3, gets 3 * 4 = 12 blanks before
    // its first day.
    std::string line(static_cast<size_t>(first.dayOfWeek) * 4, ' ');
    size_t visible = line.size();
    CalendarDate day = first;
    while (day.month == month.month && day.yearsSince1900 == first.yearsSince1900) {
        char number[4];
        std::snprintf(number, sizeof number, "%2d", day.dayOfMonth);
        auto found = marks.find(day.dayOfMonth);
        if (found == marks.end()) {
            line += std::string(number) + "  ";
        } else if (colour) {
            line += std::string(colourOf(found->second)) + number + markChar(found->second) +
                    kColourOff + " ";
        } else {
            line += std::string(number) + markChar(found->second) + " ";
        }
        visible += 4;
        // Saturday closes the week. A month that ends on one leaves `visible` at 0, so no empty
        // line follows it.
        if (day.dayOfWeek == 6) {
            lines.push_back(line);
            line.clear();
            visible = 0;
        }
        CalendarDate next = addDays(day, 1);
        // Past 9999-12-31 addDays answers an earlier date, which ends the grid of the last month.
        if (next.yearsSince1900 < day.yearsSince1900) break;
        day = next;
    }
    if (visible > 0) lines.push_back(padded(line, visible, kMonthWidth));
    return lines;
}

}  // namespace

std::string calendarOf(const std::vector<MarkedDay>& days, bool colour) {
    std::map<Month, std::map<int, DayMark>> months;
    for (const MarkedDay& day : days) {
        // If a date is listed twice, its later mark replaces the earlier one.
        months[{day.date.yearsSince1900 + 1900, day.date.month}][day.date.dayOfMonth] = day.mark;
    }
    std::string text;
    std::vector<std::vector<std::string>> row;
    auto flushRow = [&]() {
        size_t height = 0;
        // Months differ in how many weeks they touch, so the tallest one sets the height of the
        // row.
        for (const auto& lines : row) height = std::max(height, lines.size());
        for (size_t i = 0; i < height; ++i) {
            std::string line;
            for (size_t m = 0; m < row.size(); ++m) {
                // A month that has run out of lines is filled with blanks, or the months to its
                // right would slide left.
                line += i < row[m].size() ? row[m][i] : std::string(kMonthWidth, ' ');
                if (m + 1 < row.size()) line += "  ";
            }
            // On a line of blanks alone the search gives npos, and adding 1 wraps it to 0, so the
            // whole line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            text += line + "\n";
        }
        text += "\n";
        row.clear();
    };
    for (const auto& [month, marks] : months) {
        row.push_back(monthLines(month, marks, colour));
        if (row.size() == kMonthsAcross) flushRow();
    }
    // The last row may hold only one or two months and still has to be written.
    if (!row.empty()) flushRow();
    auto legend = [colour](DayMark mark, const char* meaning) {
        std::string entry = std::string(1, markChar(mark)) + " " + meaning;
        return colour ? colourOf(mark) + entry + kColourOff : entry;
    };
    text += legend(DayMark::Loads, "loads as written") + "   " +
            legend(DayMark::LoadsOnceFitted, "loads once fitted") + "   " +
            legend(DayMark::No, "does not load") + "\n";
    return text;
}

bool standardOutputWantsColour() {
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && *noColour != '\0') return false;
    return isatty(STDOUT_FILENO) == 1;
}
