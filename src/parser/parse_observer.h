#pragma once

// What the companion tools (fitting, checking) learn from a parse that the
// interpreter itself has no use for. The parser reports to the observer the
// interpreter's record points at, and the interpreter points at none, so a
// plain load pays one test of a null pointer per name read.
//
// Positions point into the line being parsed. A report is made while an
// alternative is tried, so a form that then fails may have reported names
// that the final parse does not hold; an observer that needs only the
// final parse compares positions with what was built.
class Instruction;
class Operand;

class ParseObserver {
public:
    virtual ~ParseObserver() = default;

    // A run of identifier characters from start to end is about to be read as
    // a name, before the day's rules judge it.
    virtual void nameRead(const char* start, const char* end) = 0;

    // An instruction was read from start (its line label included) to end,
    // before the day's table judges its type.
    virtual void instructionRead(const Instruction* /*instruction*/, const char* /*start*/,
                                 const char* /*end*/) {}

    // A condition was read into the given operand from start to end.
    virtual void conditionRead(const Operand* /*condition*/, const char* /*start*/,
                               const char* /*end*/) {}
};
