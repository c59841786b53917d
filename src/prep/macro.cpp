#include "prep/macro.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/console.h"
#include "lang/messages.h"
#include "prep/preprocessor.h"

namespace {

bool isDigit(char character) { return std::isdigit(static_cast<unsigned char>(character)) != 0; }

// Copies [start, end) of the line into a new argument.
void appendArgument(NodeList& arguments, char* start, char* end) {
    char stop = *end;
    *end = '\0';
    arguments.append(new TextNode(start));
    *end = stop;
}

// Bounded writing into the output line: each answers false, having written
// nothing, when the text would run past `end`.
bool writeBytes(char*& write, const char* end, const char* text, size_t length) {
    if (length > static_cast<size_t>(end - write)) return false;
    std::memcpy(write, text, length);
    write += length;
    return true;
}

bool writeByte(char*& write, const char* end, char byte) {
    return writeBytes(write, end, &byte, 1);
}

// The body's "##,#" escape, with `at` just past it: a '#', a second '#' if
// one follows, then a run of digits or any one character, none of it read as
// a reference.
bool writeEscape(const char*& at, char*& write, const char* end) {
    if (!writeByte(write, end, '#')) return false;
    if (*at == '#') {
        if (!writeByte(write, end, '#')) return false;
        ++at;
    }
    if (isDigit(*at)) {
        const char* digits = at;
        while (isDigit(*at)) ++at;
        return writeBytes(write, end, digits, static_cast<size_t>(at - digits));
    }
    if (*at == '\0') return true;
    return writeByte(write, end, *at++);
}

// The arguments by number. A body may refer to them thousands of times, so
// the list is walked once per expansion rather than once per reference.
std::vector<const TextNode*> numbered(const NodeList& arguments) {
    std::vector<const TextNode*> byNumber;
    for (const ListNode* argument = arguments.head; argument != nullptr;
         argument = argument->next) {
        byNumber.push_back(static_cast<const TextNode*>(argument));
    }
    return byNumber;
}

// The argument at `index`, or none when the call has fewer.
const TextNode* argumentAt(const std::vector<const TextNode*>& arguments, long index) {
    if (index < 0 || static_cast<unsigned long>(index) >= arguments.size()) return nullptr;
    return arguments[static_cast<size_t>(index)];
}

// Writes `first` and, for a range, every later argument, comma-separated;
// each argument gets its own quotes.
bool writeReference(const TextNode* first, bool range, QuoteMode mode, char*& write,
                    const char* end) {
    for (const ListNode* argument = first; argument != nullptr; argument = argument->next) {
        if (argument != first && !writeByte(write, end, ',')) return false;
        char* after = emitArgument(write, end, *static_cast<const TextNode*>(argument), mode);
        if (after == nullptr) return false;
        write = after;
        if (!range) break;
    }
    return true;
}

}  // namespace

bool Macro::matchCall(char*& read, NodeList& arguments) const {
    if (name.text() == nullptr) return false;
    size_t nameLength = static_cast<size_t>(name.length - 1);
    if (std::strncmp(read, name.text(), nameLength) != 0) return false;
    char* at = read + nameLength;
    if (*at != '(') return false;
    arguments.deleteAll();
    char* argumentStart = ++at;
    int32_t depth = 0;
    for (; *at != '\0'; ++at) {
        if (*at == ')') {
            if (depth == 0) break;
            --depth;
        } else if (*at == '(') {
            ++depth;
        } else if (*at == ',' && depth == 0) {
            appendArgument(arguments, argumentStart, at);
            argumentStart = at + 1;
        }
    }
    appendArgument(arguments, argumentStart, at);
    read = *at == ')' ? at + 1 : at;
    return true;
}

Expansion Macro::expand(char*& write, const char* end, const NodeList& arguments) const {
    char* out = write;
    std::vector<const TextNode*> byNumber = numbered(arguments);
    QuoteMode mode = QuoteMode::None;
    const char* at = body.text() != nullptr ? body.text() : "";
    while (*at != '\0') {
        if (at[0] == '#' && at[1] == '"') {
            mode = QuoteMode::Double;
            at += 2;
        } else if (at[0] == '#' && at[1] == '\'') {
            mode = QuoteMode::Single;
            at += 2;
        } else if (std::strncmp(at, "##,#", 4) == 0) {
            at += 4;
            if (!writeEscape(at, out, end)) return Expansion::NoRoom;
        } else if (at[0] == '#' && isDigit(at[1])) {
            char* digitsEnd = nullptr;
            long index = std::strtol(at + 1, &digitsEnd, 10);
            const TextNode* argument = argumentAt(byNumber, index);
            if (argument == nullptr) {
                console::print(messages::kMissingArgument, body.text());
                return Expansion::MissingArgument;
            }
            at = digitsEnd;
            bool range = std::strncmp(at, "..n", 3) == 0;
            if (range) at += 3;
            if (!writeReference(argument, range, mode, out, end)) return Expansion::NoRoom;
            mode = QuoteMode::None;
        } else if (!writeByte(out, end, *at++)) {
            return Expansion::NoRoom;
        }
    }
    write = out;
    return Expansion::Written;
}

char* emitArgument(char* write, const char* end, const TextNode& argument, QuoteMode mode) {
    const char* text = argument.text() != nullptr ? argument.text() : "";
    char quote = mode == QuoteMode::Double ? '"' : '\'';
    if (mode != QuoteMode::None && !writeByte(write, end, quote)) return nullptr;
    if (!writeBytes(write, end, text, std::strlen(text))) return nullptr;
    if (mode != QuoteMode::None && !writeByte(write, end, quote)) return nullptr;
    return write;
}

// A definition is the name up to the first blank and the body after it.
bool Preprocessor::defineMacro(char*& read) {
    char* blank = std::strchr(read, ' ');
    if (blank == nullptr) return false;
    *blank = '\0';
    auto* macro = new Macro(read, blank + 1);
    *blank = ' ';
    macros.append(macro);
    macroIndex.add(macro);
    read = blank + std::strlen(blank);
    return true;
}

// The earliest definition whose call starts here wins.
bool Preprocessor::expandMacroCall(char*& write, char*& read) {
    const Macro* macro = macroIndex.calledAt(read);
    if (macro == nullptr) return false;
    NodeList arguments;
    if (!macro->matchCall(read, arguments)) return false;
    Expansion result = macro->expand(write, outputEnd, arguments);
    if (result == Expansion::NoRoom) lineTooLong = true;
    return result == Expansion::Written;
}
