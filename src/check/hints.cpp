/*
 * Turns the spot where a parse stopped, or a single name, into one piece of advice, or an empty
 * string when no test fits. hintAt and hintForName each run their tests in a fixed order and
 * return at the first that answers, so a narrow test must stand before a broader one that would
 * also match. Words are compared with the keyword table in upper case, by exact match or by edit
 * distance. Nothing is kept between calls.
 */
#include "check/hints.h"

#include <algorithm>
#include <cstring>

#include "lang/char_class.h"
#include "lang/keywords.h"
#include "lang/letter_case.h"

namespace {

// Counts the single-byte insertions, deletions and replacements that turn one word into the other.
// One row is enough: after round i, row[j] is the distance from the first i bytes of a to the
// first j of b. "CEL" to "CELL" gives 1, while two swapped neighbours cost 2.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The value from the previous round is saved before it is overwritten, because the
            // next column needs it as its diagonal.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool isRelationChar(char c) { return c == '<' || c == '=' || c == '>'; }

bool isMacro(const std::string& word, const MacroNames& macros) {
    return !word.empty() && macros.count(word) != 0;
}

// 2^32 - n: how a negative number is written, since numbers have no sign.
std::string wrapped(const char* digits) {
    unsigned long long value = 0;
    // The bound ends the loop long before value could overflow 64 bits; a number that large is
    // refused below in any case.
    for (; char_class::isDigit(*digits) && value < (1ull << 33); ++digits) {
        value = value * 10 + static_cast<unsigned long long>(*digits - '0');
    }
    // Zero needs no sign, and beyond 2^31 no signed 32-bit number exists. "1" gives 4294967295,
    // and "2147483648" gives itself.
    if (value == 0 || value > (1ull << 31)) return "";
    return std::to_string((1ull << 32) - value);
}

std::string signHint(const char* stop) {
    std::string number(stop + 1, stop + 1 + std::strspn(stop + 1, "0123456789"));
    if (*stop == '+') return "numbers have no sign: write " + number;
    std::string modulo = wrapped(stop + 1);
    std::string advice = "numbers have no sign: ";
    if (!modulo.empty()) advice += "write -" + number + " as " + modulo + " (modulo 2^32), or ";
    return advice + "subtract it from a cell that holds 0";
}

// A literal without its closing quote; a "//" behind its opening quote in
// the line as written has cut it off.
std::string stringHint(const char* stop, const char* line, const std::string& rawLine) {
    for (const char* byte = stop + 1; *byte != '"'; ++byte) {
        if (*byte == '\0') {
            // The offset in the parsed line is used in rawLine as well, so both must agree up to
            // the opening quote.
            size_t opening = static_cast<size_t>(stop - line);
            if (rawLine.find("//", opening) != std::string::npos) {
                return "the string has no closing quote: the \"//\" in it starts a comment";
            }
            return "the string has no closing quote on its line";
        }
        // An escaped quote does not close the literal. A backslash before the terminating zero is
        // not skipped over, so the loop cannot run past the end.
        if (*byte == '\\' && (byte[1] == '\\' || byte[1] == '"')) ++byte;
    }
    return "";
}

std::string relationHint(const std::string& word) {
    size_t symbols = 0;
    while (symbols < word.size() && isRelationChar(word[symbols])) ++symbols;
    // Advice needs symbols followed by something else: "<5" becomes "< 5", but "<" alone or "5"
    // gives none.
    if (symbols == 0 || symbols == word.size()) return "";
    return "a relation needs a blank on each side: write \"" + word.substr(0, symbols) + " " +
           word.substr(symbols) + "\"";
}

}  // namespace

std::string nearestKeyword(const std::string& word) {
    std::string upper = letter_case::upperCase(word);
    if (word.size() < 2) return "";
    // Short words lie close to many others, so two letters must match apart from case, three to
    // five may differ by one edit, and longer ones by two.
    size_t allowed = word.size() >= 6 ? 2 : word.size() >= 3 ? 1 : 0;
    std::string best;
    size_t bestDistance = allowed + 1;
    for (const char* keyword : kKeywords) {
        size_t distance = editDistance(upper, keyword);
        // Starting at allowed + 1 shuts out words too far away, and the strict comparison lets the
        // earlier keyword win a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = keyword;
        }
    }
    // A keyword already spelt correctly is its own nearest match and needs no advice.
    return best == word ? "" : best;
}

std::string wordAt(const char* at) {
    const char* end = at;
    while (char_class::isIdentifierChar(*end)) ++end;
    if (end == at) {
        while (*end != '\0' && !char_class::isBlank(*end) && end - at < 20) ++end;
    }
    return std::string(at, end);
}

std::string hintAt(const char* line, const char* stop, const std::string& rawLine,
                   const MacroNames& macros, bool afterInstruction) {
    if (*stop == '\0') return "";
    if (std::strncmp(stop, kByteOrderMark, std::strlen(kByteOrderMark)) == 0) {
        return "a byte order mark (the bytes EF BB BF, which editors do not show) stands "
               "here, and glommerax reads it as text: save the file as UTF-8 without it";
    }
    // This stands before relationHint, which would take "==5" for a relation and suggest "== 5".
    if (std::strncmp(stop, "==", 2) == 0) {
        return "\"==\" is no relation: write \"=\" with a blank on each side";
    }
    if (!afterInstruction && (*stop == '-' || *stop == '+') && char_class::isDigit(stop[1])) {
        return signHint(stop);
    }
    // An empty answer is final here too: a literal that does close is not tried as a word.
    if (*stop == '"') return stringHint(stop, line, rawLine);
    std::string word = wordAt(stop);
    if (isMacro(word, macros)) return word + " is a macro: call it as " + word + "()";
    std::string relation = relationHint(word);
    if (!relation.empty()) return relation;
    std::string keyword = nearestKeyword(word);
    if (keyword.empty()) return "";
    if (keyword == letter_case::upperCase(word)) return "keywords are upper case (" + keyword + ")";
    return "did you mean " + keyword + "?";
}

std::string hintForName(const std::string& name, const MacroNames& macros) {
    if (isMacro(name, macros)) return name + " is a macro: call it as " + name + "()";
    // Starting at 1 skips a symbol at the front: "A=5" is caught at i = 1, "<A" is not.
    for (size_t i = 1; i < name.size(); ++i) {
        if (isRelationChar(name[i]) && !isRelationChar(name[i - 1])) {
            return "a relation needs a blank on each side";
        }
    }
    std::string upper = letter_case::upperCase(name);
    for (const char* keyword : kKeywords) {
        if (upper == keyword) return "keywords are upper case: did you mean " + upper + "?";
    }
    // Of the keywords, only these stand where a name can: a name near any
    // other is more likely a name.
    for (const char* keyword : {"CELL", "INDIRECT"}) {
        // One edit is the limit even for the longer word, stricter than in nearestKeyword: "cel"
        // leads to CELL.
        if (name.size() >= 3 && editDistance(upper, keyword) == 1) {
            return std::string("did you mean ") + keyword + "?";
        }
    }
    return "";
}
