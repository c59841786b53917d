#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/list_node.h"
#include "core/node_list.h"
#include "interp/operand.h"
#include "lang/instruction_type.h"

// One instruction of a program. It joins the interpreter's target list the
// moment it is built, taking the current line number, and leaves its owner
// when it is destroyed, together with everything nested in its operands.
class Instruction : public ListNode {
public:
    explicit Instruction(int32_t type);
    ~Instruction() override;

    // Records come from large chunks of memory kept for them, so that a
    // long program is not thousands of separate allocations and page faults.
    // A record given back is reused by the next one.
    static void* operator new(size_t size);
    static void operator delete(void* record, size_t size);

    // What performing an instruction runs; false ends the current run loop.
    using Step = bool (*)(const Instruction&);

    // Performs the instruction; false ends the current run loop.
    virtual bool execute();

    // Performs any instruction by its type, however its operands are made.
    static bool dispatch(const Instruction& instruction);

    // Chooses the step for the type and the operands' kinds, once the
    // program is complete and can no longer change, and resolves what can
    // be known in advance: a literal jump target, a condition's two sides.
    // Bodies are decoded with the instruction that holds them.
    void decode();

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

    // Filled by decode(); until then every instruction runs by dispatch.
    Step step = &Instruction::dispatch;
    Instruction* jumpTo = nullptr;
    // Where a top-level instruction stands in the run table.
    uint32_t position = 0;

    // The two sides of a condition of two parts in the first operand; the
    // decoded steps of IF and WHILE call these only for such a condition.
    const Operand& left() const { return *static_cast<const Operand*>(first.head); }
    const Operand& right() const { return *static_cast<const Operand*>(first.tail); }
};
