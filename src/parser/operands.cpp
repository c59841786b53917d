// Operands and conditions. The alternatives are tried in a fixed order, so a
// digit always starts a number and a double quote always starts a string;
// INDIRECT is looked for only behind a cell or a name.
#include "interp/operand.h"
#include "lang/char_class.h"
#include "parser/parse_observer.h"
#include "state/interpreter.h"

namespace {

// The code of the relation at the cursor, or 0 when there is none.
int32_t matchRelation(Interpreter& parser) {
    for (const Relation& relation : kRelations) {
        if (parser.matchKeyword(relation.symbol)) return relation.code;
    }
    return 0;
}

}  // namespace

// The operand is freshly built, so numbers and strings leave its kind alone.
// Its first character tells a number and a string at once.
bool Interpreter::parseOperand(Operand& out) {
    char* start = cursor;
    skipBlanks();
    if (observer != nullptr) observer->operandStarts(out, cursor);
    if (char_class::isDigit(*cursor)) return parseNumber(out.value);
    if (*cursor == '"' && parseString(out.text)) return true;
    // CELL without a number behind it stays consumed: the name that follows
    // is the operand, so CELL X stands for X.
    if (matchKeyword("CELL") && parseNumber(out.value)) {
        out.kind = matchKeyword("INDIRECT") ? kCellIndirect : kCell;
        return true;
    }
    if (parseIdentifier(out.text)) {
        out.kind = matchKeyword("INDIRECT") ? kNameIndirect : kName;
        return true;
    }
    cursor = start;
    return false;
}

// A condition is one operand, or two joined by a relation, which the
// condition then owns as its two elements.
bool Interpreter::parseCondition(Operand& condition) {
    char* start = cursor;
    auto* left = new Operand;
    if (!parseOperand(*left)) {
        delete left;
        return false;
    }
    int32_t relation = matchRelation(*this);
    if (relation == 0) {
        condition.copyFrom(*left);
        delete left;
        if (observer != nullptr) observer->conditionRead(&condition, start, cursor);
        return true;
    }
    auto* right = new Operand;
    if (!parseOperand(*right)) {
        delete left;
        delete right;
        cursor = start;
        return false;
    }
    condition.value = relation;
    condition.append(left);
    condition.append(right);
    if (observer != nullptr) observer->conditionRead(&condition, start, cursor);
    return true;
}
