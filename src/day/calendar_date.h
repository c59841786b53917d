#pragma once

#include <string>

// A local calendar date in the form the day's generator is seeded with.
struct CalendarDate {
    int yearsSince1900 = 0;
    int dayOfYear = 0;  // 0 for January 1st
    int dayOfWeek = 0;  // 0 for Sunday
    // Kept for printing; the generator does not use them.
    int month = 1;
    int dayOfMonth = 1;
};

// The date of the current local time.
CalendarDate localDate();

// The date of a day of the proleptic Gregorian calendar; false for a day that
// does not exist (month 13, February 30th and so on).
bool dateFromYmd(int year, int month, int day, CalendarDate& out);

// Parses YYYY-MM-DD; false for anything else.
bool parseIsoDate(const char* text, CalendarDate& out);

// Empty when `text` is a date YYYY-MM-DD that exists; else why not, starting
// with the text: "2026-02-30: February has 28 days in 2026",
// "2026-13-01: there is no month 13", "26-1-1: not a date YYYY-MM-DD".
std::string whyNotADate(const char* text);

// The date written YYYY-MM-DD.
std::string isoDate(const CalendarDate& date);

// The date `days` days after the given one.
CalendarDate addDays(const CalendarDate& date, int days);
