#pragma once

// The linkable base of everything that can stand in a NodeList. The links are
// written only by NodeList; destroying a node does not take it out of its list.
class ListNode {
public:
    ListNode() = default;
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    virtual ~ListNode() = default;

    ListNode* next = nullptr;
    ListNode* prev = nullptr;
};
