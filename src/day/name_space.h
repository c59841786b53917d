#pragma once

#include <string>

struct DayRules;

// The set of names that a day's identifier rules let through, in the terms a
// program needs to make one: how long it may be, which bytes it may hold, and
// how often the counted byte must stand in it.
struct NameSpace {
    int shortest = 1;
    // The longest length allowed, when there is an upper bound (it may be
    // shorter than the shortest, or 0: then no name passes).
    bool bounded = false;
    long longest = 0;
    // The identifier characters the range rule keeps, in increasing byte order.
    std::string characters;
    // The counting rule, when it is on (a residue of 0 switches it off).
    bool counting = false;
    unsigned char counted = 0;
    int residue = 0;
    int modulus = 1;
    // Whether the counted byte can stand in a name at all.
    bool countedUsable = false;
};

NameSpace nameSpaceOf(const DayRules& rules);

// Empty when some name passes every identifier rule drawn into `rules`, else
// a short lower-case reason without a final full stop.
std::string whyNoNamePasses(const DayRules& rules);
