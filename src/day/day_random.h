#pragma once

#include <cstdint>

#include "day/calendar_date.h"

// The date-seeded generator from which the day's rules are drawn: two
// multiplicative congruential components combined through a 32-slot shuffle
// table. Its steps deliberately differ from the textbook combined generator
// in the places noted in the code; the language's daily rules are the ones
// these exact steps give, so they must not be "corrected".
class DayRandom {
public:
    static constexpr int kTableSize = 32;

    void seed(const CalendarDate& date);
    // A value from 0 to 16777215.
    int32_t next();

    int32_t quotient = 0;
    int32_t state1 = 0;
    int32_t state2 = 0;
    int32_t lastValue = 0;
    int32_t slot = 0;
    int32_t shuffleTable[kTableSize] = {};
};

extern DayRandom dayRandom;
