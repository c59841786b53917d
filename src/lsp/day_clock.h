#pragma once

#include <cstdint>

#include "day/calendar_date.h"

// Where the server takes the time from: the wall clock for the local date
// and its midnight, a steady clock for waiting. Tests hand in their own.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t wallMs() const = 0;
    // Milliseconds from any fixed point; never goes back.
    virtual int64_t steadyMs() const = 0;
};

// The system's clocks, the wall clock shifted by a fixed amount (0 in the
// shipped program).
class SystemClock : public Clock {
public:
    explicit SystemClock(int64_t shiftMs = 0) : shift(shiftMs) {}
    int64_t wallMs() const override;
    int64_t steadyMs() const override;

private:
    int64_t shift;
};

// The local date at a moment, and the next local midnight after it.
CalendarDate localDateAt(int64_t wallMs);
int64_t nextLocalMidnight(int64_t wallMs);

// Reads a local time YYYY-MM-DDTHH:MM:SS into milliseconds since 1970; false
// for anything else.
bool parseLocalTime(const char* text, int64_t& wallMs);
