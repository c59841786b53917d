#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/list_node.h"
#include "core/node_list.h"
#include "interp/operand.h"
#include "lang/instruction_type.h"

// One instruction of a program as the parser reads it. It joins the
// interpreter's target list the moment it is built, taking the current line
// number, and leaves its owner when it is destroyed, together with
// everything nested in its operands. The companion tools read a program as
// these records; the run loop runs the code made of them (interp/code.h).
class Instruction : public ListNode {
public:
    explicit Instruction(int32_t type);
    ~Instruction() override;

    // Records come from large chunks of memory kept for them, so that a
    // long program is not thousands of separate allocations and page faults.
    // A record given back is reused by the next one.
    static void* operator new(size_t size);
    static void operator delete(void* record, size_t size);

    // The one instruction held by a body operand, or none.
    static Instruction* bodyOf(const Operand& body) { return static_cast<Instruction*>(body.head); }

    int32_t type;
    int32_t line;
    NodeList* owner;
    Operand first;
    Operand second;
    Operand third;

    // The operands by the part each holds in a form. Only here are they
    // named by their places; which parts a form has is its row's to say.
#define ROLE(Type, role, place)    \
    Type& role() { return place; } \
    const Type& role() const { return place; }
    ROLE(Operand, condition, first)        // of a conditional or loop
    ROLE(Operand, source, first)           // ADD a TO b, COPY a, DECLARE a AS n
    ROLE(Operand, transferred, first)      // the cell READ reads into, what WRITE writes
    ROLE(Operand, bodySlot, second)        // holds the body
    ROLE(Operand, target, second)          // ADD a TO b, COPY a TO b, GOTO b
    ROLE(Operand, declaredName, second)    // its text holds the name
    ROLE(Operand, elseSlot, third)         // holds the ELSE body
    ROLE(Operand, secondCondition, third)  // the UNLESS or PROVIDED condition
    ROLE(int32_t, dataKind, third.value)   // READ's and WRITE's DataKind
#undef ROLE

    // The bodies, THEN body first, or none. The second operand of a form
    // without a body holds no instruction; the third may hold a condition.
    Instruction* body() const { return bodyOf(second); }
    Instruction* elseBody() const { return formOf(type).hasElseBody() ? bodyOf(third) : nullptr; }
    std::array<Instruction*, 2> bodies() const { return {body(), elseBody()}; }
};
