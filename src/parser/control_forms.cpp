// The forms that steer the run: jumps, conditionals and loops. A body is a
// whole nested instruction, which takes every continuation it can, so a
// trailing ELSE, UNLESS, PROVIDED, WHILE or UNTIL belongs to the innermost
// form still able to take it.
#include "interp/instruction.h"
#include "parser/forms.h"
#include "state/interpreter.h"

using forms::Continuation;
using forms::matchContinuation;
using forms::parseBody;
using forms::parseForm;

namespace {

constexpr Continuation kIfConditions[] = {{"UNLESS", kIfThenUnless}, {"PROVIDED", kIfThenProvided}};
constexpr Continuation kWhileConditions[] = {{"UNLESS", kWhileDoUnless},
                                             {"PROVIDED", kWhileDoProvided}};
constexpr Continuation kDoClosings[] = {
    {"WHILE", kDoWhile}, {"UNTIL", kDoUntil}, {"UNLESS", kDoUnless}};
constexpr Continuation kRepeatClosings[] = {{"UNTIL", kRepeatUntil}, {"UNLESS", kRepeatUnless}};

bool isComplete(Instruction&) { return true; }

}  // namespace

bool Interpreter::parseJump() {
    auto readTarget = [this](Instruction& jump) { return parseOperand(jump.second); };
    return parseForm(*this, "STOP", kStop, isComplete) ||
           parseForm(*this, "RETURN", kReturn, isComplete) ||
           parseForm(*this, "GOTO", kGoto, readTarget) ||
           parseForm(*this, "GOSUB", kGosub, readTarget);
}

// IF c THEN s, then at most one of ELSE t, UNLESS d and PROVIDED d.
bool Interpreter::parseIf() {
    return parseForm(*this, "IF", kIfThen, [this](Instruction& conditional) {
        if (!parseCondition(conditional.first) || !matchKeyword("THEN") ||
            !parseBody(*this, conditional.second)) {
            return false;
        }
        if (matchKeyword("ELSE")) {
            conditional.type = kIfThenElse;
            return parseBody(*this, conditional.third);
        }
        if (matchContinuation(*this, conditional, kIfConditions)) {
            return parseCondition(conditional.third);
        }
        return true;
    });
}

bool Interpreter::parseLoop() {
    // WHILE c DO s, then at most one of UNLESS d and PROVIDED d.
    auto readWhile = [this](Instruction& loop) {
        if (!parseCondition(loop.first) || !matchKeyword("DO") || !parseBody(*this, loop.second)) {
            return false;
        }
        return !matchContinuation(*this, loop, kWhileConditions) || parseCondition(loop.third);
    };
    // DO s and REPEAT s must be closed by one of their keywords and a condition.
    auto readDo = [this](Instruction& loop) {
        return parseBody(*this, loop.second) && matchContinuation(*this, loop, kDoClosings) &&
               parseCondition(loop.first);
    };
    auto readRepeat = [this](Instruction& loop) {
        return parseBody(*this, loop.second) && matchContinuation(*this, loop, kRepeatClosings) &&
               parseCondition(loop.first);
    };
    // UNTIL c DO s and UNLESS c DO s.
    auto readConditionThenBody = [this](Instruction& loop) {
        return parseCondition(loop.first) && matchKeyword("DO") && parseBody(*this, loop.second);
    };
    return parseForm(*this, "WHILE", kWhileDo, readWhile) ||
           parseForm(*this, "DO", kDoWhile, readDo) ||
           parseForm(*this, "REPEAT", kRepeatUntil, readRepeat) ||
           parseForm(*this, "UNTIL", kUntilDo, readConditionThenBody) ||
           parseForm(*this, "UNLESS", kUnlessDo, readConditionThenBody);
}
