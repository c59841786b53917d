// The forms that steer the run: jumps, conditionals and loops. A body is a
// whole nested instruction, which takes every continuation it can, so a
// trailing ELSE, UNLESS, PROVIDED, WHILE or UNTIL belongs to the innermost
// form still able to take it.
#include <cstring>
#include "interp/instruction.h"
#include "parser/forms.h"
#include "state/interpreter.h"

using forms::parseBody;
using forms::parseForm;

namespace {

// The row whose closing word follows, of the rows written with the same
// keyword as the form begun, tried in code order from the form's own row,
// the first of its keyword; it gives the instruction its final type.
const Form* matchClosing(Interpreter& parser, Instruction& instruction, const Form& begun) {
    for (int32_t type = begun.type; type < kInstructionTypeCount; ++type) {
        const Form& form = kForms[type];
        if (form.closing[0] != '\0' && form.keyword[0] == begun.keyword[0] &&
            std::strcmp(form.keyword, begun.keyword) == 0 && parser.matchKeyword(form.closing)) {
            instruction.type = form.type;
            return &form;
        }
    }
    return nullptr;
}

// IF c THEN s, WHILE c DO s, UNTIL c DO s, UNLESS c DO s; then at most one
// closing word with the ELSE body or the second condition it brings.
bool parseConditionFirst(Interpreter& parser, const Form& begun, char* start) {
    return parseForm(parser, begun, start, [&](Instruction& control) {
        if (!parser.parseCondition(control.condition()) || !parser.matchKeyword(begun.joiner) ||
            !parseBody(parser, control.bodySlot())) {
            return false;
        }
        const Form* closing = matchClosing(parser, control, begun);
        if (closing == nullptr) return true;
        if (closing->hasElseBody()) return parseBody(parser, control.elseSlot());
        return !closing->hasSecondCondition() || parser.parseCondition(control.secondCondition());
    });
}

// DO s and REPEAT s must be closed by one of their words and a condition.
bool parseBodyFirst(Interpreter& parser, const Form& begun, char* start) {
    return parseForm(parser, begun, start, [&](Instruction& loop) {
        return parseBody(parser, loop.bodySlot()) && matchClosing(parser, loop, begun) != nullptr &&
               parser.parseCondition(loop.condition());
    });
}

}  // namespace

// STOP and RETURN are complete after their keyword; GOTO and GOSUB need one
// operand.
bool forms::parseJump(Interpreter& parser, const Form& form, char* start) {
    return parseForm(parser, form, start, [&](Instruction& jump) {
        return form.family == Family::End || parser.parseOperand(jump.target());
    });
}

// A form with a joining word is written condition first, one without body
// first.
bool forms::parseControl(Interpreter& parser, const Form& form, char* start) {
    return form.joiner[0] != '\0' ? parseConditionFirst(parser, form, start)
                                  : parseBodyFirst(parser, form, start);
}
