#pragma once

class Instruction;
class Operand;

// What the companion tools (fitting, checking) learn from a parse that the
// interpreter itself has no use for. The parser reports to the observer the
// interpreter's record points at, and the interpreter points at none, so a
// plain load pays one test of a null pointer per report.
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

    // A keyword, number, name or string has been read and the cursor stands
    // at `end`. On a line that does not parse, the furthest of these is
    // where the parse got stuck.
    virtual void tokenRead(const char* /*end*/) {}

    // The leading keyword of a form has matched, the blanks before it
    // starting at `start`, and its instruction has been built.
    virtual void instructionBuilt(const Instruction& /*instruction*/, const char* /*start*/) {}

    // An operand is about to be read into `operand` from `start`.
    virtual void operandStarts(const Operand& /*operand*/, const char* /*start*/) {}

    // An instruction was read from start (its line label included) to end,
    // before the day's table judges its type.
    virtual void instructionRead(const Instruction* /*instruction*/, const char* /*start*/,
                                 const char* /*end*/) {}

    // A condition was read into the given operand from start to end.
    virtual void conditionRead(const Operand* /*condition*/, const char* /*start*/,
                               const char* /*end*/) {}
};
