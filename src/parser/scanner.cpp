// The lowest layer of the parser: each scanner looks at the text at the
// cursor and either takes one token, moving the cursor past it, or leaves the
// cursor where it was. None of them writes into the line or looks past the
// NUL that ends it.
#include <string>

#include "interp/operand_text.h"
#include "lang/char_class.h"
#include "parser/parse_observer.h"
#include "state/interpreter.h"

using char_class::isDigit;
using char_class::isIdentifierChar;

// Keywords are case-sensitive and match only where no identifier character
// follows, so STOP does not match inside STOPPED and ">=" not in front of "5".
bool Interpreter::matchWholeKeyword(const char* keyword) {
    char* start = cursor;
    skipBlanks();
    char* text = cursor;
    // The line's NUL differs from every keyword byte, so a line that ends
    // early stops the comparison there.
    for (; *keyword != '\0'; ++keyword, ++text) {
        if (*text != *keyword) {
            cursor = start;
            return false;
        }
    }
    if (isIdentifierChar(*text)) {
        cursor = start;
        return false;
    }
    takeKeyword(text);
    return true;
}

void Interpreter::takeKeyword(char* end) {
    cursor = end;
    skipBlanks();
    if (observer != nullptr) observer->tokenRead(cursor);
}

// Unsigned decimal digits; too many of them wrap modulo 2^32 rather than fail.
bool Interpreter::parseNumber(int32_t& out) {
    char* start = cursor;
    out = 0;
    skipBlanks();
    if (!isDigit(*cursor)) {
        cursor = start;
        return false;
    }
    uint32_t number = 0;
    for (; isDigit(*cursor); ++cursor) {
        number = number * 10u + static_cast<uint32_t>(*cursor - '0');
    }
    out = static_cast<int32_t>(number);
    skipBlanks();
    if (observer != nullptr) observer->tokenRead(cursor);
    return true;
}

// The byte that ends a name is taken with it, unless it is the line's end.
bool Interpreter::parseIdentifier(OperandText& out) {
    char* end = cursor;
    while (isIdentifierChar(*end)) ++end;
    if (end == cursor) return false;
    if (observer != nullptr) observer->nameRead(cursor, end);
    // The name is copied out so that the line stays untouched: the rules and
    // their messages need the name on its own.
    std::string name(cursor, end);
    if (!validateIdentifier(name.c_str())) return false;
    out.assign(name.c_str());
    cursor = *end == '\0' ? end : end + 1;
    if (observer != nullptr) observer->tokenRead(end);
    return true;
}

// The literal keeps its bytes as written: an escape pair only stops a quote
// or a backslash from closing it, and stays two bytes long.
bool Interpreter::parseString(OperandText& out) {
    if (*cursor != '"') return false;
    char* byte = cursor + 1;
    while (*byte != '"') {
        if (*byte == '\0') return false;
        bool escapePair = *byte == '\\' && (byte[1] == '\\' || byte[1] == '"');
        byte += escapePair ? 2 : 1;
    }
    out.assign(std::string(cursor + 1, byte).c_str());
    cursor = byte + 1;
    if (observer != nullptr) observer->tokenRead(cursor);
    return true;
}
