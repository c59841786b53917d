#pragma once

#include "interp/instruction.h"
#include "lang/instruction_type.h"

// Walks through an instruction as it was read: itself and its bodies, in
// the order of the text; and the names its operands hold, in the same order.

template <typename Visit>
void forEachInstruction(const Instruction& instruction, const Visit& visit) {
    visit(instruction);
    for (const Instruction* body : instruction.bodies()) {
        if (body != nullptr) forEachInstruction(*body, visit);
    }
}

template <typename Visit>
void forEachName(const Instruction& instruction, const Visit& visit) {
    auto operandNames = [&visit](const Operand& operand) {
        if (operand.kind == kName || operand.kind == kNameIndirect) visit(operand.text.text());
        if (operand.count == 2) {
            for (const ListNode* child = operand.head; child != nullptr; child = child->next) {
                const auto* side = static_cast<const Operand*>(child);
                if (side->kind == kName || side->kind == kNameIndirect) visit(side->text.text());
            }
        }
    };
    const Form& form = formOf(instruction.type);
    if (form.isControl()) {
        operandNames(instruction.condition());
        if (form.hasSecondCondition()) operandNames(instruction.secondCondition());
        for (const Instruction* body : instruction.bodies()) {
            if (body != nullptr) forEachName(*body, visit);
        }
        return;
    }
    // READ and WRITE keep what they move where the others keep their source.
    operandNames(instruction.source());
    if (form.family != Family::Declaration) {
        operandNames(instruction.target());
    } else if (instruction.declaredName().text.text() != nullptr) {
        visit(instruction.declaredName().text.text());
    }
}
