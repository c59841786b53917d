// The editors and the playground highlight the keywords from lists of their
// own, and the fuzzers are guided by one; each must name exactly the
// grammar's words, and the editors and the fuzzers its relations.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lang/keywords.h"
#include "lang/relations.h"
#include "support/process_runner.h"

namespace {

using Words = std::set<std::string>;

std::string fileOfTheTree(const std::string& path) {
    return readWholeFile(sourceDirectory() + "/" + path);
}

Words split(const std::string& text, const std::string& separator) {
    Words words;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.insert(text.substr(start, end - start));
        start = end + separator.size();
    }
    return words;
}

// The texts between `open` and the next `close`, one after the other from
// `from` on, as long as they open before `until`.
std::vector<std::string> between(const std::string& text, const std::string& open,
                                 const std::string& close, size_t from = 0,
                                 size_t until = std::string::npos) {
    std::vector<std::string> parts;
    for (size_t at = text.find(open, from); at < until; at = text.find(open, at)) {
        size_t start = at + open.size();
        size_t end = text.find(close, start);
        if (end == std::string::npos) break;
        parts.push_back(text.substr(start, end - start));
        at = end + close.size();
    }
    return parts;
}

Words grammarWords() { return Words(std::begin(kKeywords), std::end(kKeywords)); }

Words relations() {
    Words symbols;
    for (const Relation& relation : kRelations) symbols.insert(relation.symbol);
    return symbols;
}

std::string differences(const Words& listed, const Words& expected) {
    std::ostringstream out;
    for (const std::string& word : expected) {
        if (listed.count(word) == 0) out << " misses " << word << ";";
    }
    for (const std::string& word : listed) {
        if (expected.count(word) == 0) out << " adds " << word << ";";
    }
    return out.str();
}

TEST(KeywordLists, VimHighlightsEveryKeywordAndRelationAndNoOther) {
    std::string syntax = fileOfTheTree("editors/vim/syntax/glommerax.vim");
    size_t list = syntax.find("let s:keywords =");
    ASSERT_NE(list, std::string::npos);
    Words words;
    for (const std::string& piece : between(syntax, "'", "'", list, syntax.find("execute", list))) {
        words.merge(split(piece, " "));
    }
    // LINE stands only in a label, which has a pattern of its own.
    if (syntax.find("syn match glommeraxLabel \"' . s:start . 'LINE[") != std::string::npos) {
        words.insert("LINE");
    }
    EXPECT_EQ(differences(words, grammarWords()), "");
    std::vector<std::string> relationLists =
        between(syntax, "'\\%(", "\\)'", syntax.find("glommeraxRelation"));
    ASSERT_FALSE(relationLists.empty());
    EXPECT_EQ(differences(split(relationLists[0], "\\|"), relations()), "");
}

TEST(KeywordLists, TextMateHighlightsEveryKeywordAndRelationAndNoOther) {
    std::string grammar = fileOfTheTree("editors/textmate/glommerax.tmLanguage.json");
    std::vector<std::string> keywordLists, relationLists;
    // Groups nest, so every group is read from its own opening on.
    for (size_t at = grammar.find("(?:"); at != std::string::npos;
         at = grammar.find("(?:", at + 1)) {
        std::string group = between(grammar, "(?:", ")", at)[0];
        bool isWords = !group.empty() && std::all_of(group.begin(), group.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || c == '|';
        });
        if (isWords) keywordLists.push_back(group);
        if (group.rfind(">=|", 0) == 0) relationLists.push_back(group);
    }
    ASSERT_FALSE(keywordLists.empty());
    ASSERT_FALSE(relationLists.empty());
    bool hasLabel = grammar.find("LINE[ \\\\t]+\\\\d+[ \\\\t]*:") != std::string::npos;
    for (const std::string& list : keywordLists) {
        Words words = split(list, "|");
        if (hasLabel) words.insert("LINE");
        EXPECT_EQ(differences(words, grammarWords()), "") << list;
    }
    for (const std::string& list : relationLists) {
        EXPECT_EQ(differences(split(list, "|"), relations()), "") << list;
    }
}

// The playground highlights LINE together with its label, as one token, so
// its word list holds every other keyword.
TEST(KeywordLists, ThePlaygroundHighlightsEveryKeywordAndNoOther) {
    std::string keywords = fileOfTheTree("web/keywords.js");
    size_t list = keywords.find("kKeywords = [");
    ASSERT_NE(list, std::string::npos);
    std::vector<std::string> listed =
        between(keywords, "\"", "\"", list, keywords.find("];", list));
    Words expected = grammarWords();
    expected.erase("LINE");
    EXPECT_EQ(differences(Words(listed.begin(), listed.end()), expected), "");
}

// The dictionary holds the directives and the macros' argument forms too.
TEST(KeywordLists, TheFuzzDictionaryHoldsEveryKeywordAndRelation) {
    std::string dictionary = fileOfTheTree("fuzz/glommerax.dict");
    Words words, entries;
    for (const std::string& entry : between(dictionary, "\n\"", "\"")) {
        entries.insert(entry);
        bool isWord =
            std::all_of(entry.begin(), entry.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (isWord) words.insert(entry);
    }
    EXPECT_EQ(differences(words, grammarWords()), "");
    for (const std::string& relation : relations())
        EXPECT_EQ(entries.count(relation), 1u) << relation;
    EXPECT_EQ(entries.count(":"), 1u);
}

}  // namespace
