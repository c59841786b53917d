/*
 * Checks how TextNode stores a text: in a buffer inside the node up to 254 characters, in a heap
 * block beyond that. The length includes the terminating zero, so an empty text has length 1,
 * while no text at all is a null pointer with length 0. Construction, assignment and formatting
 * must all keep to this.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text_node.h"

namespace {

// The node holds its text inline exactly when its data pointer leads to its own buffer.
bool isInline(const TextNode& node) { return node.data == node.inlineBuffer; }

struct TextCase {
    const char* name;
    const char* source;  // none: construction from none
    // Counts the terminating zero: "prog.txt" has 8 characters and length 9.
    int32_t length;
    bool inlineStorage;
};

class TextStorage : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextStorage, StoresByLengthInlineUpTo254Characters) {
    const TextCase& c = GetParam();
    TextNode node(c.source);
    EXPECT_EQ(node.length, c.length);
    // Without a text there is nothing to compare, so inlineStorage has no meaning in that case.
    if (c.source == nullptr) {
        EXPECT_EQ(node.text(), nullptr);
        return;
    }
    EXPECT_STREQ(node.text(), c.source);
    EXPECT_EQ(isInline(node), c.inlineStorage);
}

// The cases below keep only pointers into these two strings, so they must be defined first and
// live as long as the tests.
const std::string k254(254, 'a');
const std::string k255(255, 'b');

INSTANTIATE_TEST_SUITE_P(Cases, TextStorage,
                         ::testing::Values(TextCase{"None", nullptr, 0, false},
                                           TextCase{"Empty", "", 1, true},
                                           TextCase{"Short", "prog.txt", 9, true},
                                           TextCase{"Longest254Inline", k254.c_str(), 255, true},
                                           TextCase{"Shortest255OnHeap", k255.c_str(), 256, false}),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             return info.param.name;
                         });

TEST(TextNode, AssigningItsOwnTextOrItselfChangesNothing) {
    TextNode longNode(k255.c_str());
    // The same address afterwards shows that the block was kept. Freeing it before copying would
    // destroy the source, which is the node's own text.
    char* block = longNode.data;
    longNode.assign(longNode.text());
    EXPECT_EQ(longNode.data, block);
    longNode.assign(longNode);
    EXPECT_EQ(longNode.data, block);
    EXPECT_EQ(longNode.length, 256);
    EXPECT_EQ(std::string(longNode.text()), k255);
}

TEST(TextNode, AssigningFromANodeWithNoTextLeavesNoText) {
    TextNode empty;
    TextNode node("something");
    node.assign(empty);
    EXPECT_EQ(node.text(), nullptr);
    EXPECT_EQ(node.length, 0);
}

TEST(TextNode, SwitchesBetweenInlineAndHeapOnReassignment) {
    TextNode node(k255.c_str());
    EXPECT_FALSE(isInline(node));
    node.assign("short");
    EXPECT_TRUE(isInline(node));
    EXPECT_EQ(node.length, 6);
    std::string longer(300, 'c');
    node.assign(longer.c_str());
    EXPECT_FALSE(isInline(node));
    EXPECT_EQ(node.length, 301);
    EXPECT_EQ(std::string(node.text()), longer);
    node.assign(static_cast<const char*>(nullptr));
    EXPECT_EQ(node.text(), nullptr);
}

TEST(TextNode, FormattedConstruction) {
    TextNode path(0, "%s.opp", "prog.txt");
    EXPECT_STREQ(path.text(), "prog.txt.opp");
    // A null format gives no text rather than an empty one.
    TextNode none(0, nullptr);
    EXPECT_EQ(none.text(), nullptr);
    TextNode copy(path);
    EXPECT_STREQ(copy.text(), "prog.txt.opp");
}

TEST(TextNode, FormattingCutsTheTextAt10479Characters) {
    std::string huge(20000, 'x');
    TextNode node(0, "%s", huge.c_str());
    // The 10479 characters kept plus the terminating zero make 10480.
    EXPECT_EQ(node.length, 10480);
    EXPECT_EQ(std::string(node.text()), std::string(10479, 'x'));
    node.format(nullptr);
    EXPECT_EQ(node.text(), nullptr);
    node.format("%d-%d", 1, 2);
    EXPECT_STREQ(node.text(), "1-2");
}

}  // namespace
