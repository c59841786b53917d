#include "interp/operand_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a text holds, with "none" told apart from the empty text.
std::string shown(const OperandText& text) {
    return text.text() == nullptr ? "<none>" : std::string("\"") + text.text() + "\"";
}

TEST(OperandText, HoldsNoTextUntilOneIsGiven) {
    OperandText text;
    EXPECT_EQ(shown(text), "<none>");
    text.assign(static_cast<const char*>(nullptr));
    EXPECT_EQ(shown(text), "<none>");
    text.assign("");
    EXPECT_EQ(shown(text), "\"\"");
}

struct AssignCase {
    const char* name;
    const char* before;  // nullptr: no text
    const char* source;  // nullptr: no text
    const char* after;
};

class Assign : public testing::TestWithParam<AssignCase> {};

TEST_P(Assign, TakesOverTheOtherText) {
    const AssignCase& row = GetParam();
    OperandText target;
    OperandText source;
    if (row.before != nullptr) target.assign(row.before);
    if (row.source != nullptr) source.assign(row.source);
    target.assign(source);
    EXPECT_EQ(shown(target), row.after);
    EXPECT_EQ(shown(source),
              row.source == nullptr ? "<none>" : std::string("\"") + row.source + "\"");
}

const std::string kLong(300, 'x');

INSTANTIATE_TEST_SUITE_P(Rows, Assign,
                         testing::Values(AssignCase{"NoneOntoNone", nullptr, nullptr, "<none>"},
                                         AssignCase{"NoneClearsAText", "abc", nullptr, "<none>"},
                                         AssignCase{"TextOntoNone", nullptr, "abc", "\"abc\""},
                                         AssignCase{"TextReplacesText", "abc", "de", "\"de\""},
                                         AssignCase{"EmptyIsAText", "abc", "", "\"\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OperandText, KeepsLongTextsAndSurvivesAssigningItself) {
    OperandText text;
    text.assign(kLong.c_str());
    text.assign(text);
    EXPECT_EQ(std::string(text.text()), kLong);
    OperandText copy;
    copy.reserve();
    EXPECT_EQ(shown(copy), "<none>");
    copy.assign(text);
    EXPECT_EQ(std::string(copy.text()), kLong);
}

// A short text stays in the held block and a longer one goes to a block of
// its own: every length on either side of that bound, given over one
// another in both orders and given its own characters, keeps them.
class AcrossTheInlineBound : public testing::TestWithParam<std::pair<size_t, size_t>> {};

TEST_P(AcrossTheInlineBound, KeepsEachTextGiven) {
    std::string first(GetParam().first, 'a');
    std::string second(GetParam().second, 'b');
    OperandText text;
    text.assign(first.c_str());
    text.assign(text.text());
    EXPECT_EQ(std::string(text.text()), first);
    text.assign(second.c_str());
    EXPECT_EQ(std::string(text.text()), second);
    OperandText other;
    other.assign(first.c_str());
    text.assign(other);
    EXPECT_EQ(std::string(text.text()), first);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, AcrossTheInlineBound,
    testing::Values(std::pair<size_t, size_t>{0, 23}, std::pair<size_t, size_t>{22, 23},
                    std::pair<size_t, size_t>{23, 24}, std::pair<size_t, size_t>{24, 23},
                    std::pair<size_t, size_t>{25, 0}, std::pair<size_t, size_t>{300, 24},
                    std::pair<size_t, size_t>{24, 300}),
    [](const auto& info) {
        return std::to_string(info.param.first) + "Then" + std::to_string(info.param.second);
    });

// Texts are numbered in a table that grows and hands a released number to
// the next text: however many come and go, each keeps its own characters.
TEST(OperandText, ManyTextsComingAndGoingKeepTheirOwnCharacters) {
    constexpr int kTexts = 300;
    std::vector<std::unique_ptr<OperandText>> texts;
    for (int i = 0; i < kTexts; ++i) {
        texts.push_back(std::make_unique<OperandText>());
        texts.back()->assign(("t" + std::to_string(i)).c_str());
    }
    for (int i = 0; i < kTexts; i += 2) texts[i].reset();
    for (int i = 0; i < kTexts; i += 2) {
        texts[i] = std::make_unique<OperandText>();
        texts[i]->assign(("again" + std::to_string(i)).c_str());
    }
    for (int i = 0; i < kTexts; ++i) {
        std::string expected = (i % 2 == 0 ? "again" : "t") + std::to_string(i);
        ASSERT_EQ(shown(*texts[i]), "\"" + expected + "\"") << i;
    }
}

}  // namespace
