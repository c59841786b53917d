#pragma once

#include <string>
#include <unordered_set>
#include <vector>

// The names of a program's macros, looked up for every name the check
// reads.
using MacroNames = std::unordered_set<std::string>;

// Advice for the common mistakes, found from the text where they stand.

// The keyword a word was probably meant to be: the same word in upper case,
// or one a single edit away (two for long words). Empty when none is near.
std::string nearestKeyword(const std::string& word);

// What probably went wrong where the parse of `line` got stuck at `stop`:
// empty when no common mistake fits. `rawLine` is the line as written,
// before its comment was cut off; `macros` are the names of the program's
// macros. After a complete instruction no number can follow, so no sign
// is blamed there.
std::string hintAt(const char* line, const char* stop, const std::string& rawLine,
                   const MacroNames& macros, bool afterInstruction = false);

// Advice on a name: it may be a keyword misspelt, a macro without its
// parentheses, or a relation written without blanks.
std::string hintForName(const std::string& name, const MacroNames& macros);

// The word that starts at `at`: a run of identifier characters, or else the
// run of other bytes up to the next blank, at most 20 of them.
std::string wordAt(const char* at);
