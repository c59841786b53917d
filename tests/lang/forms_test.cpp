#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lang/instruction_type.h"
#include "lang/keywords.h"

namespace {

std::vector<std::string> namesOfGroup(RuleGroup group) {
    std::vector<std::string> names;
    for (const Form& form : kForms) {
        if (form.group == group) names.push_back(form.name);
    }
    return names;
}

TEST(FormCatalogue, HoldsEveryTypeCodeInOrderWithItsPrintedName) {
    const std::vector<std::string> names = {"INVALID",
                                            "GOTO",
                                            "GOSUB",
                                            "STOP",
                                            "RETURN",
                                            "ADD",
                                            "SUB",
                                            "MUL",
                                            "DIV",
                                            "MOD",
                                            "IF-THEN",
                                            "IF-THEN-ELSE",
                                            "IF-THEN-UNLESS",
                                            "IF-THEN-PROVIDED",
                                            "COPY",
                                            "WRITE",
                                            "READ",
                                            "DECLARATION",
                                            "WHILE-DO",
                                            "WHILE-DO-UNLESS",
                                            "WHILE-DO-PROVIDED",
                                            "UNLESS-DO",
                                            "REPEAT-UNTIL",
                                            "REPEAT-UNLESS",
                                            "DO-WHILE",
                                            "DO-UNTIL",
                                            "DO-UNLESS",
                                            "UNTIL-DO",
                                            "NAND"};
    ASSERT_EQ(kInstructionTypeCount, static_cast<int>(names.size()));
    for (int32_t type = 0; type < kInstructionTypeCount; ++type) {
        EXPECT_EQ(formOf(type).type, type);
        EXPECT_EQ(instructionTypeName(type), names[static_cast<size_t>(type)]);
    }
}

TEST(FormCatalogue, AnswersTheInvalidRowForCodesOutsideIt) {
    for (int32_t type : {-1, kInstructionTypeCount, 1000, INT32_MIN}) {
        EXPECT_EQ(formOf(type).type, kInvalid);
        EXPECT_STREQ(instructionTypeName(type), "INVALID");
    }
}

// The draw picks members by their place, so the order is part of the rules.
TEST(FormCatalogue, KeepsTheMembersOfEachRuleGroupInTheOrderOfTheDraw) {
    EXPECT_EQ(namesOfGroup(RuleGroup::Jumps), (std::vector<std::string>{"GOTO", "GOSUB"}));
    EXPECT_EQ(namesOfGroup(RuleGroup::Division), (std::vector<std::string>{"DIV", "MOD"}));
    EXPECT_EQ(namesOfGroup(RuleGroup::Conditional),
              (std::vector<std::string>{
                  "IF-THEN", "IF-THEN-ELSE", "IF-THEN-UNLESS", "IF-THEN-PROVIDED", "WHILE-DO",
                  "WHILE-DO-UNLESS", "WHILE-DO-PROVIDED", "UNLESS-DO", "REPEAT-UNTIL",
                  "REPEAT-UNLESS", "DO-WHILE", "DO-UNTIL", "DO-UNLESS", "UNTIL-DO"}));
}

// The conditionals and loops are exactly the group the day draws some of,
// and each has a condition with a sense; no other form has one.
TEST(FormCatalogue, GivesEveryConditionalAndLoopAConditionAndNoOtherForm) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        EXPECT_EQ(form.isControl(), form.group == RuleGroup::Conditional);
        EXPECT_EQ(form.isControl(), form.conditionSense != Sense::None);
        if (!form.isControl()) {
            EXPECT_EQ(form.secondSense, Sense::None);
        }
        // The third operand holds either the ELSE body or the second condition.
        EXPECT_FALSE(form.hasElseBody() && form.hasSecondCondition());
    }
}

// A form is built with the type of the first row of its keyword; the rows
// that follow with the same keyword are reached by their closing words.
TEST(FormCatalogue, BuildsEachFormWithTheTypeOfTheFirstRowOfItsKeyword) {
    struct Built {
        const char* keyword;
        int32_t type;
    };
    for (Built built : {Built{"IF", kIfThen}, Built{"WHILE", kWhileDo}, Built{"DO", kDoWhile},
                        Built{"REPEAT", kRepeatUntil}, Built{"UNTIL", kUntilDo},
                        Built{"UNLESS", kUnlessDo}, Built{"DECLARE", kDeclaration}}) {
        const Form* first = nullptr;
        for (const Form& form : kForms) {
            if (first == nullptr && std::strcmp(form.keyword, built.keyword) == 0) first = &form;
        }
        ASSERT_NE(first, nullptr) << built.keyword;
        EXPECT_EQ(first->type, built.type) << built.keyword;
    }
}

// Two rows of one keyword differ in their closing words, or the parser could
// not tell them apart; a form written body first cannot do without one.
TEST(FormCatalogue, TellsTheRowsOfOneKeywordApartByTheirClosingWords) {
    for (const Form& one : kForms) {
        if (one.isControl() && one.joiner[0] == '\0') {
            EXPECT_STRNE(one.closing, "") << one.name;
        }
        for (const Form& other : kForms) {
            if (&one == &other || std::strcmp(one.keyword, other.keyword) != 0) continue;
            EXPECT_STRNE(one.closing, other.closing) << one.name << " and " << other.name;
            EXPECT_STREQ(one.joiner, other.joiner) << one.name << " and " << other.name;
        }
    }
}

// The highlighters, the hints and the name maker know the words from the
// keyword list; a form's words must be among them.
TEST(FormCatalogue, WritesEveryFormWithWordsOfTheKeywordList) {
    auto isKeyword = [](const char* word) {
        for (const char* keyword : kKeywords) {
            if (std::strcmp(word, keyword) == 0) return true;
        }
        return false;
    };
    for (const Form& form : kForms) {
        if (form.type == kInvalid) continue;
        for (const char* word : {form.keyword, form.joiner, form.closing}) {
            if (word[0] != '\0') {
                EXPECT_TRUE(isKeyword(word)) << form.name << ": " << word;
            }
        }
    }
}

}  // namespace
