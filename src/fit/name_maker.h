#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "day/day_rules.h"
#include "day/name_space.h"
#include "lang/letter_case.h"

// Makes names that pass a day's identifier rules and read back as names
// wherever they stand: never starting with a digit (that reads as a number)
// and never a keyword. A new name keeps what it can of the old one, in its
// order, changing a letter's case where only the other case is allowed, and
// is as short as the rules let it be.
class NameMaker {
public:
    explicit NameMaker(const DayRules& rules);

    // A new name for `old` whose lower-case spelling is not in `taken`; empty
    // when no such name can be found.
    std::string make(const std::string& old, const std::unordered_set<std::string>& taken) const;

    // Whether a name passes the rules and reads back as a name.
    bool fits(const std::string& name) const;

private:
    std::string stemOf(const std::string& old) const;
    std::string build(const std::string& stem, const std::string& suffix) const;
    std::string suffixFor(long attempt) const;
    bool allows(char byte) const;

    DayRules rules;
    NameSpace space;
    // Bytes a suffix is made of: none the counting rule counts, and of each
    // letter one case only, so that two suffixes never match as names.
    std::string suffixBytes;
    // What fills a name up to the shortest length, and leads one that would
    // start with a digit.
    char filler = 0;
    // Where the numbering of each stem goes on. The names taken only grow
    // while one program is fitted, so a number tried for a stem before need
    // not be tried again: the names of one stem are found by counting on,
    // not by trying every number of the stem anew. A stem that has not given
    // one name that fits in many numbers gives way to the bare numbers.
    struct Numbering {
        long next = 0;
        bool fitted = false;
    };
    mutable std::unordered_map<std::string, Numbering> numberings;
};
