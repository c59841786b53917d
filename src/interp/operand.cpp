#include "interp/operand.h"

#include "interp/cells.h"
#include "interp/name_table.h"

namespace {

// A chain of names longer than the table must pass some entry twice: it is a
// cycle, and the name then reads as an undeclared one.
bool isCycle(int32_t steps) { return steps > nameTable.count; }

}  // namespace

Operand::~Operand() = default;

NameEntry* Operand::nameEntry() const {
    if (cachedEntry == nullptr) {
        const char* spelling = text.text();
        cachedEntry = nameTable.lookupName(spelling == nullptr ? "" : spelling);
    }
    return cachedEntry;
}

// A name stands for its entry, and INDIRECT reads the cell that the entry's
// value numbers. Following the chain without recursion keeps long chains
// cheap; each INDIRECT passed on the way is one cell read at the end.
int32_t Operand::evaluate() const {
    const Operand* operand = this;
    int32_t cellReads = 0;
    int32_t value = 0;
    for (int32_t steps = 0;; ++steps) {
        if (operand->kind == kName || operand->kind == kNameIndirect) {
            if (isCycle(steps)) break;
            if (operand->kind == kNameIndirect) ++cellReads;
            operand = operand->nameEntry();
            continue;
        }
        if (operand->kind == kCell) {
            value = cells.read(operand->value);
        } else if (operand->kind == kCellIndirect) {
            value = cells.read(cells.read(operand->value));
        } else {
            value = operand->value;
        }
        break;
    }
    for (; cellReads > 0; --cellReads) value = cells.read(value);
    return value;
}

int32_t* Operand::addressOf() const {
    const Operand* operand = this;
    for (int32_t steps = 0;; ++steps) {
        switch (operand->kind) {
            case kCell:
                return cells.at(operand->value);
            case kCellIndirect:
                return cells.at(cells.read(operand->value));
            case kName:
                if (isCycle(steps)) return nullptr;
                operand = operand->nameEntry();
                break;
            case kNameIndirect:
                return cells.at(operand->nameEntry()->evaluate());
            default:
                return nullptr;
        }
    }
}

bool Operand::testCondition() const {
    if (count != 2) return evaluate() != 0;
    int32_t left = static_cast<const Operand*>(head)->evaluate();
    int32_t right = static_cast<const Operand*>(head->next)->evaluate();
    switch (value) {
        case kGreater:
            return left > right;
        case kLess:
            return left < right;
        case kEqual:
            return left == right;
        case kNotEqual:
            return left != right;
        case kLessOrEqual:
            return left <= right;
        case kGreaterOrEqual:
            return left >= right;
        default:
            return false;
    }
}

void Operand::copyFrom(const Operand& other) {
    value = other.value;
    kind = other.kind;
    text.assign(other.text);
    cachedEntry = other.cachedEntry;
}
