/*
 * Decodes short texts one step at a time with utf8::next and compares each step with a table. A
 * well-formed sequence is one step with its code point; a malformed one yields a bad step for each
 * of its bytes.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
    bool valid;
    uint32_t codePoint;  // when valid
};

// Every step through a text: whether each sequence is well formed, and its
// code point.
std::vector<Step> stepsThrough(const std::string& text) {
    std::vector<Step> steps;
    // Has no step of its own: next moves the position past a whole sequence or one bad byte.
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        bool valid = utf8::next(text, at, codePoint);
        // A failed step is recorded with 0, whatever next left in the variable.
        steps.push_back({valid, valid ? codePoint : 0});
    }
    return steps;
}

struct Utf8Case {
    const char* name;
    std::string text;
    std::vector<Step> steps;
};

class Utf8Steps : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Steps, TakeWellFormedSequencesAndSingleBadBytes) {
    const Utf8Case& row = GetParam();
    std::vector<Step> steps = stepsThrough(row.text);
    // Ends the test on a different number of steps, since the loop indexes both lists.
    ASSERT_EQ(steps.size(), row.steps.size()) << row.name;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].valid, row.steps[i].valid) << row.name << " step " << i;
        EXPECT_EQ(steps[i].codePoint, row.steps[i].codePoint) << row.name << " step " << i;
    }
}

// The bad sequences sit at the edges of the encoding: C0 AF would be '/' in two bytes instead of
// one, ED A0 80 would be the surrogate D800, and F4 90 80 80 would be 110000, one past the last
// code point 10FFFF.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Steps,
    ::testing::Values(
        Utf8Case{"Ascii", "A\x1b", {{true, 'A'}, {true, 0x1B}}},
        Utf8Case{"TwoThreeFourBytes",
                 "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
                 {{true, 0xE9}, {true, 0x20AC}, {true, 0x1F600}}},
        Utf8Case{"StrayContinuation",
                 "\x80"
                 "A",
                 {{false, 0}, {true, 'A'}}},
        Utf8Case{"OverlongSlash", "\xc0\xaf", {{false, 0}, {false, 0}}},
        Utf8Case{"OverlongThreeBytes", "\xe0\x80\xaf", {{false, 0}, {false, 0}, {false, 0}}},
        Utf8Case{"Surrogate", "\xed\xa0\x80", {{false, 0}, {false, 0}, {false, 0}}},
        Utf8Case{
            "PastUnicode", "\xf4\x90\x80\x80", {{false, 0}, {false, 0}, {false, 0}, {false, 0}}},
        Utf8Case{"CutShort", "\xe2\x82", {{false, 0}, {false, 0}}},
        Utf8Case{"CutByAscii",
                 "\xe2"
                 "A",
                 {{false, 0}, {true, 'A'}}},
        Utf8Case{"Latin1Byte", "caf\xe9", {{true, 'c'}, {true, 'a'}, {true, 'f'}, {false, 0}}}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

}  // namespace
