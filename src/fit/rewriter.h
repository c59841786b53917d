#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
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

// The words a form takes after its last body (IF c THEN s takes ELSE,
// UNLESS and PROVIDED, WHILE c DO s takes UNLESS and PROVIDED), as bits;
// and the one of them, if any, that the text at `at` begins with.
uint32_t continuationsTakenBy(int32_t type);
uint32_t continuationAt(const char* at);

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
//   IF c THEN s ELSE t       IF c THEN s when t is STOP or RETURN, IF !c THEN t
//                            when s is
//   WHILE c DO s             UNLESS !c DO s, UNTIL !c DO s, REPEAT s UNLESS !c,
//                            DO s UNLESS !c, WHILE c DO s UNLESS 0,
//                            WHILE c DO s PROVIDED 1, WHILE 1 DO s UNLESS !c,
//                            WHILE 1 DO s PROVIDED c, IF c THEN (DO s WHILE c)
//   WHILE c DO s PROVIDED p  WHILE c DO s UNLESS !p
//   DO s WHILE c             DO s UNTIL !c, REPEAT s UNTIL !c
// where UNLESS-DO, UNTIL-DO, REPEAT-UNLESS and DO-UNLESS are WHILE !c DO s,
// and DO-UNTIL and REPEAT-UNTIL are DO s WHILE !c. Every form in brackets is
// itself written in any of its allowed equivalents; the ones that nest a
// form in another come last, so that a flat one is taken where there is one.
//
// A body must leave the word that follows it (an ELSE, UNLESS or PROVIDED
// of the form around it, or whatever follows the instruction on its line)
// to the form it belongs to: the search takes, for each body and each word
// that may follow it, the first equivalent that does not take the word (an
// allowed form as it stands first, then its equivalents), so that a
// combination is found whenever one exists, however deep the bodies.
// A STOP or RETURN body that is left out takes its LINE label with it: the
// body written last, whose number the line hands on, is given the label.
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
    Rewriter(const std::string& original, char* parsed, const std::vector<Renaming>& renamings,
             const uint8_t* allowed);

    // The best way to write the instruction, alone; empty when a form it
    // needs has no allowed equivalent that its place lets it take.
    // `places` tells where its parts stand (its line's parse);
    // `formsRewritten` counts the forms changed.
    std::vector<std::string> write(const Instruction& instruction, const ParseRecord& places,
                                   int& formsRewritten);

    // Every combination of the equivalences, whatever the words after each
    // body: what a search that misses none would have to try. Each comes
    // with the types it is meant to be built of, in the order they are
    // built ('A' for type 0), which the parse of a text that lets a body
    // take a word after it does not give.
    struct Combination {
        std::string text;
        std::string types;
    };
    std::vector<Combination> everyWay(const Instruction& instruction, const ParseRecord& places);

    // The first instruction whose type could not be put into an allowed form.
    const Instruction* unfitted = nullptr;

private:
    struct Condition {
        const Operand* operand;
        bool negated;
    };
    // A written text, the continuations it would take from the text after
    // it, the forms changed in it, and the types it is built of.
    struct Written {
        std::string text;
        uint32_t takes = 0;
        int forms = 0;
        std::string types;
    };
    using Options = std::vector<Written>;
    // The ways to write a body that the words in `followedBy` follow, with
    // `label` (when not null) the label in force at its end.
    using Body = std::function<Options(uint32_t followedBy, const std::string* label)>;

    std::string copy(size_t start, size_t end) const;
    std::string conditionText(Condition condition) const;
    std::string negatedText(const Operand& condition) const;
    std::string labelOf(const Instruction& instruction) const;
    bool labelledWithin(const Instruction& instruction) const;
    Options writeOne(const Instruction& instruction, uint32_t followedBy, const std::string* label);
    Options remembered(const Instruction& instruction, uint32_t followedBy,
                       const std::string* label);
    Body bodyOf(const Instruction* body);
    Options rewrite(const Instruction& instruction, uint32_t followedBy, const std::string* label);
    Options keep(const Instruction& instruction, uint32_t followedBy, const std::string* label);
    void offer(Options& into, Options more) const;

    Options guard(Condition test, const Body& body, uint32_t followedBy, const std::string* label);
    Options nestedInGuard(Options flat, Condition test, const Body& inner, uint32_t followedBy,
                          const std::string* label);
    Options guardTwice(Condition test, Condition then, const Body& body, uint32_t followedBy,
                       const std::string* label);
    Options choice(const Instruction& instruction, Condition test, uint32_t followedBy,
                   const std::string* label);
    Options loop(Condition test, const Body& body, uint32_t followedBy, const std::string* label);
    Options loopTwice(Condition test, Condition then, const Body& body, uint32_t followedBy,
                      const std::string* label);
    Options after(Condition test, const Body& body, uint32_t followedBy, const std::string* label);
    Options fill(std::span<const Way> table, Condition c, Condition d, const Body& s, const Body& t,
                 uint32_t followedBy, const std::string* label);
    Options fillOne(const Way& way, Condition c, Condition d, const Body& s, const Body& t,
                    uint32_t followedBy, const std::string* label);

    const std::string& original;
    char* parsed;
    const ParseRecord* record = nullptr;
    const std::vector<Renaming>& renamings;
    const uint8_t* allowed;
    // Every way, not the first alone; whether a body must leave the words
    // after it alone.
    bool everything = false;
    bool constrained = true;
    // The first way of each body for each word after it and label, for the
    // instruction being written.
    std::map<std::tuple<const Instruction*, uint32_t, std::string>, Options> known;
};
