#include "interp/operand.h"

#include "interp/cells.h"
#include "interp/name_table.h"

namespace {

bool isName(const Operand& operand) {
    return operand.kind == kName || operand.kind == kNameIndirect;
}

// The value of an operand that is not a name.
int32_t plainValue(const Operand& operand) {
    switch (operand.kind) {
        case kCell:
            return cells.read(operand.value);
        case kCellIndirect:
            return cells.read(cells.read(operand.value));
        default:
            return operand.value;
    }
}

int32_t readThrough(int32_t value, uint32_t cellReads) {
    for (; cellReads > 0; --cellReads) value = cells.read(value);
    return value;
}

}  // namespace

Operand::~Operand() = default;

NameEntry* Operand::nameEntry() const {
    if (cachedEntry == nullptr) {
        const char* spelling = text.text();
        cachedEntry = nameTable.lookupName(spelling == nullptr ? "" : spelling);
    }
    return cachedEntry;
}

// Follows names to the first operand that is not one, counting the INDIRECTs
// passed: each is one cell read applied to what lies at the end. A chain that
// comes back to an entry it has passed has no end and answers none. Brent's
// method finds such a cycle within a few times its length, however many
// names exist, and without memory: `mark` jumps ahead to the walk at doubling
// distances, and in a cycle the walk meets it again.
const Operand* Operand::resolveNames(uint32_t& cellReads) const {
    const Operand* operand = this;
    const Operand* mark = this;
    uint32_t sinceMark = 0;
    uint32_t stretch = 1;
    cellReads = 0;
    while (isName(*operand)) {
        if (operand->kind == kNameIndirect) ++cellReads;
        operand = operand->nameEntry();
        if (operand == mark) return nullptr;
        if (++sinceMark == stretch) {
            mark = operand;
            sinceMark = 0;
            stretch *= 2;
        }
    }
    return operand;
}

// A name whose chain cycles stands for nothing: its operand reads 0.
int32_t Operand::evaluate() const {
    if (!isName(*this)) return plainValue(*this);
    uint32_t cellReads = 0;
    const Operand* end = resolveNames(cellReads);
    if (end == nullptr) return 0;
    return readThrough(plainValue(*end), cellReads);
}

// With an INDIRECT on the way the cell is the one the rest of the chain
// numbers; without one it is whatever the end of the chain designates.
bool Operand::cellNumberOf(int32_t& number) const {
    uint32_t cellReads = 0;
    const Operand* end = resolveNames(cellReads);
    if (end == nullptr) return false;
    if (cellReads > 0) {
        number = readThrough(plainValue(*end), cellReads - 1);
        return true;
    }
    switch (end->kind) {
        case kCell:
            number = end->value;
            return true;
        case kCellIndirect:
            number = cells.read(end->value);
            return true;
        default:
            return false;
    }
}

int32_t* Operand::addressOf() const {
    int32_t number = 0;
    return cellNumberOf(number) ? cells.at(number) : nullptr;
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
