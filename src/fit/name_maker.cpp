/*
 * Makes replacement names that a day's rules accept, keeping what the rules allow of the old
 * spelling. The constructor works out which bytes can number and pad a name. For each attempt,
 * make joins a stem taken from the old name to a numbered suffix, build bends the two towards the
 * required length and byte count, and fits decides by asking the rules themselves. The numbering
 * of each stem outlives a call, so a later call with the same stem goes on where the last one
 * stopped.
 */
#include "fit/name_maker.h"

#include <algorithm>
#include <iterator>

#include "core/console.h"
#include "lang/char_class.h"
#include "lang/keywords.h"
#include "lang/letter_case.h"
#include "lang/relations.h"
#include "state/interpreter.h"

namespace {

constexpr long kMostAttempts = 20000;

// Words that must not stand where a name is read: CELL would be taken as
// the keyword there, and the other words, the relations and a label's colon
// are kept clear so that a fitted program reads plainly.
bool isKeyword(const std::string& name) {
    auto isName = [&name](const char* keyword) { return name == keyword; };
    return name == ":" || std::any_of(std::begin(kKeywords), std::end(kKeywords), isName) ||
           std::any_of(std::begin(kRelations), std::end(kRelations),
                       [&isName](const Relation& relation) { return isName(relation.symbol); });
}

// Gives back the byte itself where it has no other case; isLetter rests on that.
char otherCase(char byte) {
    char lower = letter_case::lower(byte);
    return lower != byte ? lower : letter_case::upper(byte);
}

bool isLetter(char byte) { return otherCase(byte) != byte; }

}  // namespace

NameMaker::NameMaker(const DayRules& rules) : rules(rules), space(nameSpaceOf(rules)) {
    auto usable = [this](char byte) {
        return allows(byte) &&
               !(space.counting && static_cast<unsigned char>(byte) == space.counted);
    };
    for (char byte : std::string("0123456789")) {
        if (usable(byte)) suffixBytes.push_back(byte);
    }
    // Each letter enters in one case only, the capital if usable, because make compares folded
    // spellings: with both cases, two attempts could differ in case alone and count as one name.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (usable(letter)) {
            suffixBytes.push_back(letter);
        } else if (usable(otherCase(letter))) {
            suffixBytes.push_back(otherCase(letter));
        }
    }
    for (char byte : space.characters) {
        if (usable(byte) && !isLetter(byte) && !char_class::isDigit(byte))
            suffixBytes.push_back(byte);
    }
    // The filler may have to begin a name, so it is no digit; nor is it the counted byte, so
    // padding leaves the count as build set it.
    for (char byte : std::string("_xX") + suffixBytes) {
        if (usable(byte) && !char_class::isDigit(byte)) {
            filler = byte;
            break;
        }
    }
}

bool NameMaker::allows(char byte) const { return space.characters.find(byte) != std::string::npos; }

bool NameMaker::fits(const std::string& name) const {
    if (name.empty() || char_class::isDigit(name[0]) || isKeyword(name)) return false;
    for (char byte : name) {
        if (!char_class::isIdentifierChar(byte)) return false;
    }
    return rules.passes(name.c_str());
}

// The stem can come out empty, or begin with a digit once the letters before it are dropped; build
// then puts the filler in front.
std::string NameMaker::stemOf(const std::string& old) const {
    std::string stem;
    for (char byte : old) {
        if (allows(byte)) {
            stem.push_back(byte);
        } else if (allows(otherCase(byte))) {
            stem.push_back(otherCase(byte));
        }
    }
    return stem;
}

// Bijective numbering over the suffix bytes: 1, 2, ..., then two bytes.
std::string NameMaker::suffixFor(long attempt) const {
    // With 36 suffix bytes, attempt 1 gives the first byte, 36 the last, and 37 the first byte
    // twice. Attempt 0 gives no suffix.
    std::string suffix;
    auto base = static_cast<long>(suffixBytes.size());
    if (base == 0) return suffix;
    for (long n = attempt; n > 0; n = (n - 1) / base) {
        suffix.insert(suffix.begin(), suffixBytes[static_cast<size_t>((n - 1) % base)]);
    }
    return suffix;
}

std::string NameMaker::build(const std::string& stem, const std::string& suffix) const {
    std::string kept = stem;
    auto counted = static_cast<char>(space.counted);
    size_t copies = 0;
    auto countIn = [counted](const std::string& text) {
        size_t count = 0;
        for (char byte : text) count += byte == counted ? 1 : 0;
        return count;
    };
    if (space.counting) {
        auto have = static_cast<int>(countIn(kept) % static_cast<size_t>(space.modulus));
        // The suffix never holds the counted byte, so only the stem matters here: with modulus 5,
        // residue 1 and two in the stem, 4 copies make 6, and 6 % 5 is 1.
        copies = static_cast<size_t>((space.residue - have + space.modulus) % space.modulus);
        size_t length = kept.size() + copies + suffix.size();
        // Dropping the stem's own counted bytes leaves just the residue to add: in the same
        // example, 1 in place of 6.
        if (space.bounded && static_cast<long>(length) > space.longest && countIn(kept) > 0) {
            std::string without;
            for (char byte : kept) {
                if (byte != counted) without.push_back(byte);
            }
            kept = without;
            copies = static_cast<size_t>(space.residue);
        }
    }
    // Too long: the stem gives up its last bytes that the count does not need.
    auto tooLong = [this](size_t length) {
        return space.bounded && static_cast<long>(length) > space.longest;
    };
    while (tooLong(kept.size() + copies + suffix.size())) {
        size_t last =
            kept.find_last_not_of(space.counting ? std::string(1, counted) : std::string());
        if (last == std::string::npos || kept.empty()) break;
        kept.erase(last, 1);
    }
    std::string name = kept + std::string(copies, counted);
    if (static_cast<long>(name.size() + suffix.size()) < space.shortest && filler != 0) {
        // Padding goes before the suffix: a shortest length of 8 with a stem of 3 and a suffix of
        // 1 takes 4 fillers.
        name.append(static_cast<size_t>(space.shortest) - name.size() - suffix.size(), filler);
    }
    name += suffix;
    if ((name.empty() || char_class::isDigit(name[0])) && filler != 0) {
        name.insert(name.begin(), filler);
        if (tooLong(name.size())) {
            // The byte given up may come from the suffix, but not from the front, where the filler
            // was just put.
            size_t last =
                name.find_last_not_of(space.counting ? std::string(1, counted) : std::string());
            if (last != std::string::npos && last > 0) name.erase(last, 1);
        }
    }
    return name;
}

std::string NameMaker::make(const std::string& old,
                            const std::unordered_set<std::string>& taken) const {
    if (!whyNoNamePasses(rules).empty()) return "";
    std::string stem = stemOf(old);
    for (long tries = 0; tries < kMostAttempts; ++tries) {
        Numbering& numbering = numberings[stem];
        // A stem with no fitting name after 10000 attempts gives way to the empty stem, which has
        // its own numbering and the tries that remain.
        if (!stem.empty() && !numbering.fitted && numbering.next >= kMostAttempts / 2) {
            stem.clear();
            continue;
        }
        std::string name = build(stem, suffixFor(numbering.next++));
        if (!fits(name)) continue;
        // Set before the look at taken, so that a stem whose names fit but are in use is numbered
        // further.
        numbering.fitted = true;
        if (taken.count(foldedName(name)) == 0) return name;
    }
    return "";
}
