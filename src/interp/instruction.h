#pragma once

#include <cstdint>

#include "core/list_node.h"
#include "core/node_list.h"
#include "interp/operand.h"

// One instruction of a program. It joins the interpreter's target list the
// moment it is built, taking the current line number, and leaves its owner
// when it is destroyed, together with everything nested in its operands.
class Instruction : public ListNode {
public:
    explicit Instruction(int32_t type);
    ~Instruction() override;

    // Performs the instruction; false ends the current run loop.
    virtual bool execute();

    // The one instruction held by a body operand, or none.
    static Instruction* bodyOf(const Operand& body) {
        return static_cast<Instruction*>(body.head);
    }

    int32_t type;
    int32_t line;
    NodeList* owner;
    Operand first;
    Operand second;
    Operand third;
};
