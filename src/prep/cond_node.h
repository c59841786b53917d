#pragma once

#include "core/node_list.h"
#include "core/text_node.h"

// One node of a parsed section condition. The language has a single
// operator, NOR: a node with two children is true when both are false. A node
// with no children is a leaf that tests the environment variable `name`.
// Deleting the root deletes the whole tree.
class CondNode : public NodeList {
public:
    CondNode() = default;
    explicit CondNode(const char* variableName) : name(variableName) {}
    ~CondNode() override = default;

    bool isTrue() const;

    TextNode name;
};
