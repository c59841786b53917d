#pragma once

#include "core/text_node.h"

// The text an operand holds: a string literal, or the spelling of a name.
// Most operands are numbers and cells and hold none, and a text node keeps
// 256 bytes inside itself, so the node lives apart and only an operand that
// is given a text gets one. It answers as a text node does: no node is the
// same as a node that holds no text.
class OperandText {
public:
    OperandText() = default;
    OperandText(const OperandText&) = delete;
    OperandText& operator=(const OperandText&) = delete;
    ~OperandText() { delete node; }

    const char* text() const { return node != nullptr ? node->text() : nullptr; }

    void assign(const char* source) {
        if (source == nullptr && node == nullptr) return;
        ensureNode().assign(source);
    }

    // A node once made is kept, so that an operand that is given texts over
    // and over (a name that DECLARE binds again and again) allocates once.
    void assign(const OperandText& other) {
        if (&other == this) return;
        if (other.text() == nullptr) {
            if (node != nullptr) node->clear();
            return;
        }
        ensureNode().assign(*other.node);
    }

    // Makes the node now, for an operand that must not allocate later.
    void reserve() { ensureNode(); }

private:
    TextNode& ensureNode() {
        if (node == nullptr) node = new TextNode();
        return *node;
    }

    TextNode* node = nullptr;
};
