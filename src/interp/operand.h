#pragma once

#include <cstdint>

#include "core/node_list.h"
#include "core/text_node.h"
#include "interp/cells.h"
#include "interp/operand_text.h"
#include "lang/relations.h"

class NameEntry;

enum OperandKind : int32_t {
    kLiteral = 0,
    kCell = 1,
    kCellIndirect = 2,
    kName = 3,
    kNameIndirect = 4,
};

// What READ and WRITE move, held in their third operand's value. Any value
// other than kCharData moves an integer.
enum DataKind : int32_t {
    kCharData = 1,
    kIntegerData = 2,
};

// Everything an instruction works on. As a plain operand it is a number, a
// string literal, a cell or a name; as a condition it holds either itself or
// two child operands joined by the relation in `value`; as a body it holds
// exactly one instruction in its list.
class Operand : public NodeList {
public:
    Operand() = default;
    ~Operand() override = default;

    // Numbers, cells and names for a cell are answered here, inline, since
    // every instruction evaluates operands; other names follow their chain
    // of entries out of line.
    int32_t evaluate() const {
        if (kind == kLiteral) return value;
        if (kind == kCell) return cells.read(value);
        if (kind == kName) return evaluatePlainName();
        if (kind == kCellIndirect) return cells.read(cells.read(value));
        if (kind == kNameIndirect) return evaluateName();
        return value;
    }

    // The cell the operand designates, or none.
    int32_t* addressOf() const {
        if (kind == kCell) return addressOfCell();
        if (kind == kName) return addressOfPlainName();
        if (kind == kCellIndirect) return cells.at(cells.read(value));
        if (kind == kNameIndirect) return addressOfName();
        return nullptr;
    }

    // evaluate() and addressOf() of an operand that is a name without
    // INDIRECT. A name for a cell is the commonest name of all, directly or
    // through a chain of names: the cell it came to is kept until a binding
    // changes, and is then one load away.
    int32_t evaluatePlainName() const {
        const NameCache* known = text.cacheIfAny();
        if (known != nullptr && known->endCellSeenAt == bindingChanges) return *known->endCell;
        return evaluateUnkeptName();
    }

    int32_t* addressOfPlainName() const {
        const NameCache* known = text.cacheIfAny();
        if (known != nullptr && known->endCellSeenAt == bindingChanges) return known->endCell;
        return addressOfUnkeptName();
    }

    // addressOf() of an operand that is a cell: a look at its page.
    int32_t* addressOfCell() const { return cells.at(value); }

    // The cell a cell operand or a plain name designates, where it stays
    // that cell until a binding changes (no INDIRECT on the way); else none.
    int32_t* steadyCell() const {
        if (kind == kCell) return addressOfCell();
        int32_t* cell = addressOfPlainName();
        const NameCache* known = text.cacheIfAny();
        return known != nullptr && known->endCellSeenAt == bindingChanges ? cell : nullptr;
    }

    // The number of the cell the operand designates; false when it has none.
    bool cellNumberOf(int32_t& number) const;

    bool testCondition() const {
        if (count != 2) return evaluate() != 0;
        int32_t left = static_cast<const Operand*>(head)->evaluate();
        int32_t right = static_cast<const Operand*>(head->next)->evaluate();
        return relationHolds(left, value, right);
    }

    // Takes over what another operand stands for: value, kind and text.
    void copyFrom(const Operand& other);
    // Counts the changes of what any operand stands for. Only DECLARE makes
    // them while a program runs, so the end of a chain of names found at one
    // count is the end at every use until the count moves on. Clearing the
    // cells moves it on too, since the cells that names kept are gone.
    static inline uint64_t bindingChanges = 1;
    // The entry of this operand's name; looked up once, then kept, since the
    // entry for a spelling never changes once made.
    NameEntry* nameEntry() const;

    int32_t value = 0;
    int32_t kind = kLiteral;
    OperandText text;

private:
    int32_t evaluateName() const;
    int32_t* addressOfName() const;
    int32_t evaluateUnkeptName() const;
    int32_t* addressOfUnkeptName() const;
    const Operand* cellEnd() const;
    int32_t* keepEndCell(int32_t* cell) const;
    const Operand* followShortChain() const;
    const Operand* walkShortChain() const;
    int32_t evaluateChain() const;
    int32_t* addressOfChain() const;
    // The end of the chain found since the last change of a binding, or
    // else the name's own entry.
    const Operand* knownEnd() const {
        const NameCache& known = text.cache();
        if (known.chainEndSeenAt == bindingChanges && known.chainEnd != nullptr) {
            return known.chainEnd;
        }
        return entryOperand();
    }
    // The entry as the operand it is: what the name stands for.
    const Operand* entryOperand() const {
        const Operand* entry = text.cache().entry;
        return entry != nullptr ? entry : lookUpEntry();
    }
    const Operand* lookUpEntry() const;
    const Operand* resolveNames(uint32_t& cellReads) const;
};
