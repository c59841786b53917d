/*
 * Links and unlinks elements through the pointers they carry, so nothing is allocated and no
 * element is copied. Insertions at either end come down to append or prepend, which move tail or
 * head; only insertBefore links between two neighbours. Each change keeps head, tail and count in
 * step.
 */
#include "core/node_list.h"

bool NodeList::append(ListNode* element) {
    if (tail == nullptr) {
        head = tail = element;
        element->next = nullptr;
        count = 1;
        return true;
    }
    ++count;
    element->next = nullptr;
    element->prev = tail;
    tail->next = element;
    tail = element;
    return true;
}

bool NodeList::prepend(ListNode* element) {
    element->prev = nullptr;
    ++count;
    if (head == nullptr) {
        head = tail = element;
        element->next = nullptr;
        return true;
    }
    element->next = head;
    head->prev = element;
    head = element;
    return true;
}

bool NodeList::insertBefore(ListNode* element, ListNode* position) {
    // No position means the end here, but the front in insertAfter.
    if (position == nullptr) return append(element);
    if (position->prev == nullptr) return prepend(element);
    ++count;
    element->prev = position->prev;
    position->prev->next = element;
    position->prev = element;
    element->next = position;
    return true;
}

bool NodeList::insertAfter(ListNode* element, ListNode* position) {
    if (position == nullptr) return prepend(element);
    if (position->next == nullptr) return append(element);
    return insertBefore(element, position->next);
}

ListNode* NodeList::unlink(ListNode* element) {
    --count;
    // The ends move first, while the element still knows its neighbours; its links are cleared
    // last.
    if (head == element) head = element->next;
    if (tail == element) tail = element->prev;
    if (element->next != nullptr) element->next->prev = element->prev;
    if (element->prev != nullptr) element->prev->next = element->next;
    element->next = element->prev = nullptr;
    return element;
}

void NodeList::unlinkAndDelete(ListNode* element) { delete unlink(element); }

bool NodeList::contains(const ListNode* element) const {
    if (element == nullptr) return false;
    for (const ListNode* node = head; node != nullptr; node = node->next) {
        if (node == element) return true;
    }
    return false;
}

// A negative index or one past the end matches no position and gives null.
ListNode* NodeList::at(int32_t index) const {
    int32_t position = 0;
    for (ListNode* node = head; node != nullptr; node = node->next, ++position) {
        if (position == index) return node;
    }
    return nullptr;
}

bool NodeList::takeAll(NodeList* other) {
    while (other->head != nullptr) append(other->unlink(other->head));
    return true;
}

bool NodeList::deleteAll() {
    while (head != nullptr) {
        ListNode* element = head;
        // Saved first, because the links are cleared and the element is then gone. If its
        // destructor unlinks it, head becomes null, and the assignment after the delete puts the
        // walk back on course; tail and count are reset after the loop.
        ListNode* following = element->next;
        element->next = element->prev = nullptr;
        delete element;
        head = following;
    }
    head = tail = nullptr;
    count = 0;
    return true;
}

bool NodeList::detachAll() {
    ListNode* node = head;
    while (node != nullptr) {
        ListNode* following = node->next;
        // Cleared links let the holder put the element into another list.
        node->next = node->prev = nullptr;
        node = following;
    }
    head = tail = nullptr;
    count = 0;
    return true;
}
