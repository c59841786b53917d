#pragma once

#include <cstdint>

#include "core/list_node.h"

// An intrusive doubly linked list that owns its elements. It is itself a
// ListNode, so a list can be an element of another list. The list checks
// nothing: inserting an element that is already linked is a caller's error.
class NodeList : public ListNode {
public:
    NodeList() = default;
    // Most lists that go are empty (an operand that is no condition and no
    // body), so that case costs one test.
    ~NodeList() override {
        if (head != nullptr) NodeList::deleteAll();
    }

    bool append(ListNode* element);
    bool prepend(ListNode* element);
    bool insertBefore(ListNode* element, ListNode* position);
    bool insertAfter(ListNode* element, ListNode* position);
    ListNode* unlink(ListNode* element);
    void unlinkAndDelete(ListNode* element);
    bool contains(const ListNode* element) const;
    ListNode* at(int32_t index) const;
    bool hasElements() const { return head != nullptr; }
    bool takeAll(NodeList* other);

    // Deletes every element through its virtual destructor. A destructor may
    // unlink its own element from this list: the element's links are cleared
    // before it is deleted, so that touches no other element.
    virtual bool deleteAll();
    // Empties the list without deleting: whoever holds the elements owns them.
    virtual bool detachAll();

    ListNode* head = nullptr;
    ListNode* tail = nullptr;
    int32_t count = 0;
};
