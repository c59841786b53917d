#include "interp/operand.h"

#include "interp/cells.h"
#include "interp/name_table.h"

namespace {

bool isName(const Operand& operand) {
    return operand.kind == kName || operand.kind == kNameIndirect;
}

int32_t readThrough(int32_t value, uint32_t cellReads) {
    for (; cellReads > 0; --cellReads) value = cells.read(value);
    return value;
}

}  // namespace

const Operand* Operand::lookUpEntry() const {
    const char* spelling = text.text();
    NameCache& known = text.cache();
    known.entry = nameTable.lookupName(spelling == nullptr ? "" : spelling);
    return known.entry;
}

// Entries are the only operands that the cache ever holds.
NameEntry* Operand::nameEntry() const {
    return const_cast<NameEntry*>(static_cast<const NameEntry*>(entryOperand()));
}

// Follows names to the first operand that is not one, counting the INDIRECTs
// passed: each is one cell read applied to what lies at the end. A chain that
// comes back to an entry it has passed has no end and answers none. Brent's
// method finds such a cycle within a few times its length, however many
// names exist, and without memory: `mark` jumps ahead to the walk at doubling
// distances, and in a cycle the walk meets it again. Called on names only.
const Operand* Operand::resolveNames(uint32_t& cellReads) const {
    const Operand* operand = this;
    const Operand* mark = this;
    uint32_t sinceMark = 0;
    uint32_t stretch = 1;
    cellReads = 0;
    do {
        if (operand->kind == kNameIndirect) ++cellReads;
        operand = operand->entryOperand();
        if (operand == mark) return nullptr;
        if (++sinceMark == stretch) {
            mark = operand;
            sinceMark = 0;
            stretch *= 2;
        }
    } while (isName(*operand));
    return operand;
}

// Names mostly stand for a number, a cell or a few other plain names. Such a
// chain is followed here without the bookkeeping of the general walk; one
// longer than this, one with an INDIRECT on the way, or a cycle takes the
// general walk, which is kept out of line so that this case stays short.
constexpr int kShortChain = 8;

// What the chain ends in is kept until a binding changes; what that end
// holds is still read at every use.
const Operand* Operand::followShortChain() const {
    NameCache& known = text.cache();
    if (known.chainEndSeenAt == bindingChanges) return known.chainEnd;
    known.chainEnd = walkShortChain();
    known.chainEndSeenAt = bindingChanges;
    return known.chainEnd;
}

const Operand* Operand::walkShortChain() const {
    const Operand* operand = entryOperand();
    for (int hops = 1; operand->kind == kName; ++hops) {
        if (hops == kShortChain) return nullptr;
        operand = operand->entryOperand();
    }
    return operand->kind == kNameIndirect ? nullptr : operand;
}

// The end of a plain name's chain when it is a cell, or none.
const Operand* Operand::cellEnd() const {
    const Operand* end = knownEnd();
    if (end->kind == kName) end = followShortChain();
    return end != nullptr && end->kind == kCell ? end : nullptr;
}

// Only a cell with a page of its own is kept: a read must not give memory
// to a page nobody wrote, and the shared page of zeros is never written.
int32_t Operand::evaluateUnkeptName() const {
    const Operand* end = cellEnd();
    if (end == nullptr) return evaluateName();
    if (!cells.hasPage(end->value)) return cells.read(end->value);
    return *keepEndCell(cells.at(end->value));
}

int32_t* Operand::addressOfUnkeptName() const {
    const Operand* end = cellEnd();
    if (end == nullptr) return addressOfName();
    return keepEndCell(cells.at(end->value));
}

int32_t* Operand::keepEndCell(int32_t* cell) const {
    if (cell == nullptr) return nullptr;
    NameCache& known = text.cache();
    known.endCell = cell;
    known.endCellSeenAt = bindingChanges;
    return cell;
}

int32_t Operand::evaluateName() const {
    const Operand* end = followShortChain();
    if (end == nullptr) return evaluateChain();
    int32_t standsFor = end->evaluate();
    return kind == kNameIndirect ? cells.read(standsFor) : standsFor;
}

int32_t* Operand::addressOfName() const {
    const Operand* end = followShortChain();
    if (end == nullptr) return addressOfChain();
    return kind == kNameIndirect ? cells.at(end->evaluate()) : end->addressOf();
}

// A name whose chain cycles stands for nothing: its operand reads 0.
__attribute__((noinline)) int32_t Operand::evaluateChain() const {
    uint32_t cellReads = 0;
    const Operand* end = resolveNames(cellReads);
    if (end == nullptr) return 0;
    return readThrough(end->evaluate(), cellReads);
}

__attribute__((noinline)) int32_t* Operand::addressOfChain() const {
    int32_t number = 0;
    return cellNumberOf(number) ? cells.at(number) : nullptr;
}

// With an INDIRECT on the way the cell is the one the rest of the chain
// numbers; without one it is whatever the end of the chain designates.
bool Operand::cellNumberOf(int32_t& number) const {
    const Operand* end = this;
    uint32_t cellReads = 0;
    if (isName(*this)) {
        end = resolveNames(cellReads);
        if (end == nullptr) return false;
    }
    if (cellReads > 0) {
        number = readThrough(end->evaluate(), cellReads - 1);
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

void Operand::copyFrom(const Operand& other) {
    ++bindingChanges;
    value = other.value;
    kind = other.kind;
    text.assign(other.text);
    if (text.cacheIfAny() == nullptr) return;
    const NameCache* theirs = other.text.cacheIfAny();
    text.cache().entry = theirs != nullptr ? theirs->entry : nullptr;
}
