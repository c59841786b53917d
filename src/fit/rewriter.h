#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reading/parse_record.h"

class Instruction;
class Operand;

// A new name that replaces the name spelled at a place in the text.
struct Renaming {
    Span span;
    // Into the table of new names, which outlives the renamings.
    std::string_view name;
};

// Writes an instruction out again with its names renamed and every
// conditional and loop form the day does not allow put into an allowed form
// that does exactly the same. Everything else is copied byte for byte, so
// an instruction that needs neither comes out as it went in.
//
// The equivalences, with !c the complement of c (a relation turned into its
// opposite, a plain operand x into x = 0):
//   IF c THEN s              IF c THEN s UNLESS 0, IF c THEN s PROVIDED 1,
//                            IF c THEN s ELSE STOP, IF !c THEN STOP ELSE s,
//                            IF 1 THEN s PROVIDED c, IF 1 THEN s UNLESS !c
//   IF c THEN s PROVIDED p   IF c THEN s UNLESS !p, IF c THEN (IF p THEN s)
//   IF c THEN s UNLESS u     IF c THEN s PROVIDED !u, IF c THEN (IF !u THEN s)
//   IF c THEN s ELSE t       IF !c THEN t ELSE s; IF c THEN s when t is STOP
//                            or RETURN, IF !c THEN t when s is
//   WHILE c DO s             UNLESS !c DO s, UNTIL !c DO s, REPEAT s UNLESS !c,
//                            DO s UNLESS !c, WHILE c DO s UNLESS 0,
//                            WHILE c DO s PROVIDED 1, WHILE 1 DO s UNLESS !c,
//                            WHILE 1 DO s PROVIDED c, IF c THEN (DO s WHILE c)
//   WHILE c DO s PROVIDED p  WHILE c DO s UNLESS !p
//   DO s WHILE c             DO s UNTIL !c, REPEAT s UNTIL !c
// where UNLESS-DO, UNTIL-DO, REPEAT-UNLESS and DO-UNLESS are WHILE !c DO s,
// and DO-UNTIL and REPEAT-UNTIL are DO s WHILE !c. Every form in brackets is
// itself written in any of its allowed equivalents.
class Rewriter {
public:
    // One written form: the type it is built with and its pattern.
    struct Way {
        int32_t type;
        const char* pattern;
    };

    // `original` is the text as the loader read it, `parsed` the same text
    // after the parser cut its lines (same offsets), `renamings` ordered by
    // place.
    Rewriter(const std::string& original, char* parsed, const ParseRecord& record,
             const std::vector<Renaming>& renamings, const uint8_t* allowed);

    // The ways to write the instruction, best first; empty when a form it
    // needs has no allowed equivalent. `formsRewritten` counts the forms
    // changed in the first way.
    std::vector<std::string> write(const Instruction& instruction, int& formsRewritten);

    // Asks for the best way alone, which is nearly always the one taken.
    void firstWayOnly(bool only);

    // Whether the instruction, or any body in it, has a type the day forbids.
    bool needsRewriting(const Instruction& instruction) const;

    // The first instruction whose type could not be put into an allowed form.
    const Instruction* unfitted = nullptr;

private:
    struct Condition {
        const Operand* operand;
        bool negated;
    };
    using Texts = std::vector<std::string>;

    std::string copy(size_t start, size_t end) const;
    std::string conditionText(Condition condition) const;
    std::string negatedText(const Operand& condition) const;
    Texts rewrite(const Instruction& instruction, int& forms);
    Texts keep(const Instruction& instruction, int& forms);
    Texts bodies(const Instruction* body, int& forms);

    Texts guard(Condition test, const Texts& body);
    Texts guardTwice(Condition test, Condition then, const Texts& body);
    Texts choice(Condition test, const Texts& then, const Texts& otherwise, bool thenEnds,
                 bool otherwiseEnds);
    Texts loop(Condition test, const Texts& body);
    Texts loopTwice(Condition test, Condition then, const Texts& body);
    Texts after(Condition test, const Texts& body);
    void add(Texts& into, int32_t type, const char* pattern, Condition c, Condition d,
             const Texts& s, const Texts& t);
    Texts fill(std::span<const Way> table, Condition c, Condition d, const Texts& s,
               const Texts& t);

    const std::string& original;
    char* parsed;
    const ParseRecord& record;
    const std::vector<Renaming>& renamings;
    const uint8_t* allowed;
    size_t mostWays;
};
