#pragma once

#include <cstdint>

#include "core/node_list.h"
#include "core/text_node.h"

class NameEntry;

enum OperandKind : int32_t {
    kLiteral = 0,
    kCell = 1,
    kCellIndirect = 2,
    kName = 3,
    kNameIndirect = 4,
};

// Relation codes of a two-part condition.
enum RelationCode : int32_t {
    kGreater = 1,
    kLess = 2,
    kEqual = 3,
    kNotEqual = 4,
    kLessOrEqual = 5,
    kGreaterOrEqual = 6,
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
    ~Operand() override;

    int32_t evaluate() const;
    // The cell the operand designates, or none.
    int32_t* addressOf() const;
    // The number of the cell the operand designates; false when it has none.
    bool cellNumberOf(int32_t& number) const;
    bool testCondition() const;
    // Takes over what another operand stands for: value, kind and text.
    void copyFrom(const Operand& other);
    // The entry of this operand's name; looked up once, then kept, since the
    // entry for a spelling never changes once made.
    NameEntry* nameEntry() const;

    int32_t value = 0;
    int32_t kind = kLiteral;
    TextNode text;

  private:
    const Operand* resolveNames(uint32_t& cellReads) const;

    mutable NameEntry* cachedEntry = nullptr;
};
