#pragma once

#include <cstdint>

#include "interp/cells.h"
#include "interp/execution.h"
#include "interp/instruction.h"
#include "interp/operand.h"
#include "lang/messages.h"

// The work of the instruction shapes that loops are made of, for a type and
// the kinds of its operands fixed in advance. Both the decoded steps and the
// run table's loop are made of these; each is small enough to be compiled
// into its caller.
namespace shapes {

// How an operand is read: what it says, the cell it numbers, the cell that
// cell numbers, what a name stands for (looked up now, as at every use), or
// the general evaluation.
enum Source { kFromLiteral, kFromCell, kFromCellIndirect, kFromName, kFromAny };

template <Source source>
int32_t fetch(const Operand& operand) {
    if constexpr (source == kFromLiteral) return operand.value;
    if constexpr (source == kFromCell) return cells.read(operand.value);
    if constexpr (source == kFromCellIndirect) return cells.read(cells.read(operand.value));
    if constexpr (source == kFromName) return operand.evaluatePlainName();
    return operand.evaluate();
}

inline Source sourceOf(const Operand& operand) {
    if (operand.kind == kLiteral) return kFromLiteral;
    if (operand.kind == kCell) return kFromCell;
    if (operand.kind == kName) return kFromName;
    return kFromAny;
}

// How a target is reached: the cell it numbers, the cell that cell numbers,
// the cell a name designates, or the general address.
enum Target { kToCell, kToCellIndirect, kToName, kToAny };

template <Target target>
int32_t* place(const Operand& operand) {
    if constexpr (target == kToCell) return operand.addressOfCell();
    if constexpr (target == kToCellIndirect) return cells.at(cells.read(operand.value));
    if constexpr (target == kToName) return operand.addressOfPlainName();
    return operand.addressOf();
}

inline Target targetOf(const Operand& operand) {
    if (operand.kind == kCell) return kToCell;
    if (operand.kind == kCellIndirect) return kToCellIndirect;
    if (operand.kind == kName) return kToName;
    return kToAny;
}

struct Add {
    static uint32_t apply(uint32_t left, uint32_t right) { return left + right; }
};
struct Sub {
    static uint32_t apply(uint32_t left, uint32_t right) { return left - right; }
};
struct Mul {
    static uint32_t apply(uint32_t left, uint32_t right) { return left * right; }
};

// The target is found before the first operand is read, as in the general
// handler.
template <class Operation, Target target, Source source>
bool arithmetic(const Instruction& instruction) {
    int32_t* cell = place<target>(instruction.second);
    if (cell == nullptr) return execution::fail(messages::kArithmeticTarget, instruction);
    uint32_t result = Operation::apply(static_cast<uint32_t>(*cell),
                                       static_cast<uint32_t>(fetch<source>(instruction.first)));
    *cell = static_cast<int32_t>(result);
    return true;
}

template <Target target, Source source>
bool copyValue(const Instruction& instruction) {
    int32_t* cell = place<target>(instruction.second);
    if (cell == nullptr) return execution::fail(messages::kArithmeticTarget, instruction);
    *cell = fetch<source>(instruction.first);
    return true;
}

// A COPY of a string literal stores its characters, one to a cell; only a
// COPY of a number or a cell's value is a shape of its own.
inline bool copiesText(const Operand& source) {
    const char* text = source.text.text();
    return text != nullptr && text[0] != '\0';
}

template <int32_t relation>
bool holds(int32_t left, int32_t right) {
    if constexpr (relation == kGreater) return left > right;
    if constexpr (relation == kLess) return left < right;
    if constexpr (relation == kEqual) return left == right;
    if constexpr (relation == kNotEqual) return left != right;
    if constexpr (relation == kLessOrEqual) return left <= right;
    if constexpr (relation == kGreaterOrEqual) return left >= right;
    return false;
}

template <int32_t relation, Source left, Source right>
bool compares(const Instruction& instruction) {
    int32_t leftValue = fetch<left>(instruction.left());
    return holds<relation>(leftValue, fetch<right>(instruction.right()));
}

}  // namespace shapes
