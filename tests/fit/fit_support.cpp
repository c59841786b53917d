/*
 * Helpers for the fitting tests, built around the one global interpreter. The day search puts each
 * candidate's rules in force before asking the predicate, and leaves the last ones set. A run
 * resets the interpreter before and after, so rules set earlier do not survive it.
 */
#include "fit/fit_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/console.h"
#include "driver/process.h"
#include "state/interpreter.h"
#include "support/interpreter_state.h"

namespace fit_support {

CalendarDate dateOf(int year, int month, int day) {
    CalendarDate date;
    dateFromYmd(year, month, day, date);
    return date;
}

CalendarDate firstDayWhere(const std::function<bool()>& wanted, CalendarDate from) {
    for (int n = 0; n < 3 * 365; ++n) {
        CalendarDate day = addDays(from, n);
        useRulesOf(day.yearsSince1900 + 1900, day.month, day.dayOfMonth);
        if (wanted()) return day;
    }
    // Recorded without stopping the test, which goes on with the start date while the last tried
    // day's rules are in force.
    ADD_FAILURE() << "no such day";
    return from;
}

std::string runText(const std::string& text, const std::string& input, const CalendarDate* day) {
    resetInterpreterState();
    if (day != nullptr) startUp(*day);
    // The parser is handed a writable buffer, so the text is copied and ended with a null.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::string printed;
    {
        CapturedOutput output;
        console::provideInput(input);
        bool loaded = interpreter.parseProgramText(buffer.data());
        if (loaded) interpreter.runProgram();
        printed = loaded ? output.take() : "not loaded: " + output.take();
    }
    resetInterpreterState();
    return printed;
}

}  // namespace fit_support
