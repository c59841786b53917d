/*
 * Checks which of several macros MacroIndex reports for a call at the very start of a text. Each
 * row's definitions are added to the index in order, then one lookup is made and the winner is
 * told by its body, since two definitions may share a name. Among the names that match and are
 * followed by an opening parenthesis, the earliest definition must win, whatever the length of the
 * names.
 */
#include "prep/macro_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "prep/macro.h"

namespace {

struct Definition {
    const char* name;
    const char* body;
};

struct Lookup {
    const char* name;
    std::vector<Definition> definitions;  // in the order they are made
    const char* text;
    const char* calledBody;  // none when no macro is called
};

void PrintTo(const Lookup& row, std::ostream* out) { *out << row.name; }

class MacroIndexLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(MacroIndexLookup, FindsTheEarliestDefinitionCalledThere) {
    const Lookup& row = GetParam();
    // The index is handed bare pointers, so each macro has a heap object of its own, whose address
    // stays the same when the vector grows.
    std::vector<std::unique_ptr<Macro>> macros;
    MacroIndex index;
    for (const Definition& definition : row.definitions) {
        macros.push_back(std::make_unique<Macro>(definition.name, definition.body));
        index.add(macros.back().get());
    }
    const Macro* called = index.calledAt(row.text);
    if (row.calledBody == nullptr) {
        EXPECT_EQ(called, nullptr);
    } else {
        ASSERT_NE(called, nullptr);
        EXPECT_STREQ(called->body.text(), row.calledBody);
    }
}

// With ABC and ABD defined, ABE( follows the shared AB but finds neither C nor D next, so nothing
// is called. AB( ends at the shared run itself and is a call only where AB is defined as well.
INSTANTIATE_TEST_SUITE_P(
    Rows, MacroIndexLookup,
    ::testing::Values(
        Lookup{"NothingDefined", {}, "F(1)", nullptr},
        Lookup{"NameWithoutParenthesis", {{"F", "one"}}, "F (1)", nullptr},
        Lookup{"TextEndsInsideTheName", {{"ABC", "one"}}, "AB", nullptr},
        Lookup{"CaseCounts", {{"AB", "one"}}, "ab(1)", nullptr},
        Lookup{"LaterDefinitionOfTheSameNameNeverWins", {{"F", "one"}, {"F", "two"}}, "F()", "one"},
        Lookup{
            "ShorterNameDefinedLaterIsCalledAlone", {{"AB", "one"}, {"A", "two"}}, "A(1)", "two"},
        Lookup{
            "LongerNameDefinedLaterIsCalledAlone", {{"A", "one"}, {"AB", "two"}}, "AB(1)", "two"},
        // "A(" followed by '(' and "A" followed by '(' are both calls here.
        Lookup{"BothCalledEarlierLongerWins", {{"A(", "one"}, {"A", "two"}}, "A((1)", "one"},
        Lookup{"BothCalledEarlierShorterWins", {{"A", "one"}, {"A(", "two"}}, "A((1)", "one"},
        Lookup{"BranchAfterASharedRun",
               {{"ABC", "one"}, {"ABD", "two"}, {"AB", "three"}},
               "ABD(",
               "two"},
        Lookup{"NameAtTheBranchPoint",
               {{"ABC", "one"}, {"ABD", "two"}, {"AB", "three"}},
               "AB(",
               "three"},
        Lookup{"NoBranchForTheNextCharacter", {{"ABC", "one"}, {"ABD", "two"}}, "ABE(", nullptr},
        Lookup{"EmptyNameIsCalledByAParenthesis", {{"", "X"}}, "(1)", "X"},
        Lookup{"EmptyNameIsNotCalledByALetter", {{"", "X"}}, "k(1)", nullptr},
        Lookup{"BytesAboveAsciiInTheName", {{"\xe9\xe9", "one"}}, "\xe9\xe9(9)", "one"}),
    [](const ::testing::TestParamInfo<Lookup>& info) { return info.param.name; });

}  // namespace
