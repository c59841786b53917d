/*
 * Runs the operations of NodeList, a doubly linked list that owns its elements, and checks order,
 * links and lifetime after them. Elements carry an id to show the order and may count their
 * destruction in a variable of the test. Deleting or destroying the list deletes what is still
 * linked, while unlink and detachAll hand the elements back to the caller, who must then free
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/node_list.h"

namespace {

// An element that counts its own destruction and, like an instruction, may
// take itself out of a list when it is destroyed.
struct Element : ListNode {
    explicit Element(int id, int* destroyed = nullptr, NodeList* owner = nullptr)
        : id(id), destroyed(destroyed), owner(owner) {}
    // The links live in the ListNode base, which is destroyed only after this body, so unlinking
    // here still finds them intact.
    ~Element() override {
        if (owner != nullptr) owner->unlink(this);
        if (destroyed != nullptr) ++*destroyed;
    }
    int id;
    // Points to a counter outside the element, which must outlive it; with null, nothing is
    // counted.
    int* destroyed;
    // The list to leave on destruction, or null for an element that does not unlink itself.
    NodeList* owner;
};

// Follows the next links only, so a wrong prev link does not show here; expectConsistent looks at
// those. The cast holds because the lists in these tests contain nothing but Element.
std::vector<int> idsOf(const NodeList& list) {
    std::vector<int> ids;
    for (ListNode* node = list.head; node != nullptr; node = node->next) {
        ids.push_back(static_cast<Element*>(node)->id);
    }
    return ids;
}

// The invariants every operation keeps.
void expectConsistent(const NodeList& list) {
    if (list.count == 0) {
        EXPECT_EQ(list.head, nullptr);
        EXPECT_EQ(list.tail, nullptr);
        return;
    }
    // Stops this check before the head is dereferenced, should a list with a count above zero have
    // none.
    ASSERT_NE(list.head, nullptr);
    EXPECT_EQ(list.head->prev, nullptr);
    EXPECT_EQ(list.tail->next, nullptr);
    int visited = 0;
    // Trails one node behind the walk: each prev must equal it, and after the loop it must be the
    // tail. For 1, 2, 3 it takes the values null, 1, 2 and ends on 3.
    const ListNode* last = nullptr;
    for (const ListNode* node = list.head; node != nullptr; node = node->next) {
        EXPECT_EQ(node->prev, last);
        last = node;
        ++visited;
    }
    EXPECT_EQ(visited, list.count);
    EXPECT_EQ(last, list.tail);
}

struct ListCase {
    const char* name;
    // A plain function pointer, to which a lambda without captures converts. A spare that the
    // operation links in belongs to the list from then on.
    void (*operate)(NodeList& list, std::vector<Element*>& spare);
    std::vector<int> expected;
};

// Each case starts from the list 1, 2, 3 and spare elements 10, 11.
class ListOperation : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListOperation, LeavesTheExpectedOrderAndConsistentLinks) {
    NodeList list;
    std::vector<Element*> members;
    for (int id : {1, 2, 3}) {
        members.push_back(new Element(id));
        list.append(members.back());
    }
    std::vector<Element*> spare = {new Element(10), new Element(11)};
    GetParam().operate(list, spare);
    expectConsistent(list);
    EXPECT_EQ(idsOf(list), GetParam().expected);
    // The list deletes the spares it took when it goes out of scope, so only those left outside
    // are deleted here. Deleting all of them would free some twice.
    for (Element* element : spare) {
        if (!list.contains(element)) delete element;
    }
}

// Positions for at count from 0, so in 1, 2, 3 at(2) is element 3 and at(1) is element 2. unlink
// returns the element it took out, which these cases delete at once because the list no longer
// will.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListOperation,
    ::testing::Values(
        ListCase{"Append", [](NodeList& l, auto& s) { l.append(s[0]); }, {1, 2, 3, 10}},
        ListCase{"Prepend", [](NodeList& l, auto& s) { l.prepend(s[0]); }, {10, 1, 2, 3}},
        ListCase{"InsertBeforeHead",
                 [](NodeList& l, auto& s) { l.insertBefore(s[0], l.head); },
                 {10, 1, 2, 3}},
        ListCase{"InsertBeforeMiddle",
                 [](NodeList& l, auto& s) { l.insertBefore(s[0], l.at(2)); },
                 {1, 2, 10, 3}},
        ListCase{"InsertBeforeNothingAppends",
                 [](NodeList& l, auto& s) { l.insertBefore(s[0], nullptr); },
                 {1, 2, 3, 10}},
        ListCase{"InsertAfterTail",
                 [](NodeList& l, auto& s) { l.insertAfter(s[0], l.tail); },
                 {1, 2, 3, 10}},
        ListCase{"InsertAfterMiddle",
                 [](NodeList& l, auto& s) { l.insertAfter(s[0], l.head); },
                 {1, 10, 2, 3}},
        ListCase{"InsertAfterNothingPrepends",
                 [](NodeList& l, auto& s) { l.insertAfter(s[0], nullptr); },
                 {10, 1, 2, 3}},
        ListCase{"UnlinkHead", [](NodeList& l, auto&) { delete l.unlink(l.head); }, {2, 3}},
        ListCase{"UnlinkMiddle", [](NodeList& l, auto&) { delete l.unlink(l.at(1)); }, {1, 3}},
        ListCase{"UnlinkTail", [](NodeList& l, auto&) { delete l.unlink(l.tail); }, {1, 2}},
        ListCase{"UnlinkAndDelete", [](NodeList& l, auto&) { l.unlinkAndDelete(l.at(1)); }, {1, 3}},
        ListCase{"TakeAllKeepsOrderBehindOwn",
                 [](NodeList& l, auto& s) {
                     // This list is destroyed when the lambda returns, before the outer list is
                     // checked. Were it not emptied by takeAll, its destructor would delete 10 and
                     // 11 while the outer list still links them.
                     NodeList other;
                     other.append(s[0]);
                     other.append(s[1]);
                     l.takeAll(&other);
                     EXPECT_EQ(other.count, 0);
                     EXPECT_EQ(other.head, nullptr);
                     EXPECT_EQ(other.tail, nullptr);
                 },
                 {1, 2, 3, 10, 11}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST(NodeList, AtAnswersNoneOutsideItsBounds) {
    NodeList list;
    EXPECT_EQ(list.at(0), nullptr);
    auto* a = new Element(1);
    auto* b = new Element(2);
    list.append(a);
    list.append(b);
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(list.at(0), a);
    EXPECT_EQ(list.at(list.count - 1), list.tail);
    EXPECT_EQ(list.at(list.count), nullptr);
}

TEST(NodeList, UnlinkOfTheOnlyElementEmptiesTheListAndClearsItsLinks) {
    NodeList list;
    // Lives on the stack, so it has to be out of the list before the list is destroyed and deletes
    // what it holds.
    Element only(1);
    list.append(&only);
    EXPECT_TRUE(list.hasElements());
    EXPECT_EQ(list.unlink(&only), &only);
    expectConsistent(list);
    EXPECT_FALSE(list.hasElements());
    EXPECT_EQ(only.next, nullptr);
    EXPECT_EQ(only.prev, nullptr);
}

TEST(NodeList, ContainsComparesIdentityAndAcceptsNone) {
    NodeList list;
    auto* inside = new Element(1);
    // Has the same id as the element inside, so a comparison by value would wrongly find it.
    Element outside(1);
    list.append(inside);
    EXPECT_TRUE(list.contains(inside));
    EXPECT_FALSE(list.contains(&outside));
    EXPECT_FALSE(list.contains(nullptr));
}

TEST(NodeList, DetachAllKeepsEveryElementAliveAndUnlinked) {
    int destroyed = 0;
    std::vector<Element*> elements;
    {
        NodeList list;
        for (int id = 0; id < 4; ++id) {
            elements.push_back(new Element(id, &destroyed));
            list.append(elements.back());
        }
        // After this the elements have no owner. The list dies at the end of the block, and the
        // counter still at 0 then shows that its destructor did not reach them.
        list.detachAll();
        expectConsistent(list);
    }
    EXPECT_EQ(destroyed, 0);
    for (Element* element : elements) {
        EXPECT_EQ(element->next, nullptr);
        EXPECT_EQ(element->prev, nullptr);
        delete element;
    }
    EXPECT_EQ(destroyed, 4);
}

TEST(NodeList, DeleteAllDestroysElementsThatUnlinkThemselves) {
    int destroyed = 0;
    NodeList list;
    // Each element knows the list that deletes it, so its destructor calls unlink on that list in
    // the middle of deleteAll. A count of 5 shows that none was skipped or destroyed twice.
    for (int id = 0; id < 5; ++id) list.append(new Element(id, &destroyed, &list));
    list.deleteAll();
    EXPECT_EQ(destroyed, 5);
    expectConsistent(list);
}

TEST(NodeList, DestroyingAListDeletesItsElements) {
    // Declared outside the block so that it can be read after the list's destructor has run.
    int destroyed = 0;
    {
        NodeList list;
        for (int id = 0; id < 3; ++id) list.append(new Element(id, &destroyed));
    }
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
