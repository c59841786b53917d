#pragma once

#include "core/list_node.h"
#include "core/node_list.h"
#include "core/text_node.h"

// How the next argument reference of a body is written.
enum class QuoteMode { None = 0, Double = 1, Single = 2 };

enum class Expansion {
    Written,
    MissingArgument,  // the message has been printed
    NoRoom,           // the expansion would run past the end of the line
};

// A function-like macro: `name`, any characters but the blank, followed
// directly by a parenthesised argument list is replaced by `body` with its
// argument references filled in.
class Macro : public ListNode {
public:
    Macro(const char* macroName, const char* macroBody) : name(macroName), body(macroBody) {}
    ~Macro() override = default;

    // On a call at `read`: fills `arguments`, moves `read` past the call and
    // answers true. The line is writable; it is only cut for a moment while an
    // argument is copied out of it.
    bool matchCall(char*& read, NodeList& arguments) const;
    // Writes the body at `write`, never at or past `end`; `write` moves only
    // when the body was written.
    Expansion expand(char*& write, const char* end, const NodeList& arguments) const;

    TextNode name;
    TextNode body;
};

// Writes one argument as `mode` quotes it. Answers the position after it, or
// none when it would run past `end`.
char* emitArgument(char* write, const char* end, const TextNode& argument, QuoteMode mode);
