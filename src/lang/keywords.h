#pragma once

// Every word the grammar matches, in the order of the forms that use them
// first: the hints offer the first of two words equally near a misspelling.
// The relations' symbols (lang/relations.h) and a label's colon are matched
// as keywords too.
inline constexpr const char* kKeywords[] = {
    "STOP",    "RETURN",  "GOTO",   "GOSUB", "IF",       "THEN", "ELSE", "UNLESS", "PROVIDED",
    "WHILE",   "DO",      "REPEAT", "UNTIL", "ADD",      "TO",   "SUB",  "FROM",   "MOD",
    "BY",      "DIV",     "MUL",    "WITH",  "NAND",     "COPY", "READ", "WRITE",  "CHAR",
    "INTEGER", "DECLARE", "AS",     "CELL",  "INDIRECT", "LINE",
};
