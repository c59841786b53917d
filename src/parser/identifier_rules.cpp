// The day's restrictions on names. Each rule is on only when its fields say
// so; the first rule that a name breaks is the one reported.
#include <cstring>

#include "app/interpreter.h"
#include "core/console.h"
#include "parser/char_class.h"

namespace {

bool hasByteOutside(const char* name, int8_t low, int8_t high) {
    for (; *name != '\0'; ++name) {
        int8_t value = char_class::signedByte(*name);
        if (value < low || value > high) return true;
    }
    return false;
}

long long countOf(const char* name, int counted) {
    long long count = 0;
    for (; *name != '\0'; ++name) {
        if (static_cast<unsigned char>(*name) == counted) ++count;
    }
    return count;
}

}  // namespace

bool Interpreter::validateIdentifier(const char* name) const {
    auto length = static_cast<long long>(std::strlen(name));
    if (minNameLength != -1 && length < minNameLength) {
        console::print(
            "ERROR, \"%s\" is not a valid name; identifiers must be at least %d characters long.",
            name, static_cast<int>(minNameLength));
        return false;
    }
    if (maxNameLength != -1 && length >= maxNameLength) {
        console::print(
            "ERROR, \"%s\" is not a valid name; identifiers must be at less than %d characters "
            "long.",
            name, static_cast<int>(maxNameLength));
        return false;
    }
    if (lowNameChar != 0 && highNameChar != 0 && hasByteOutside(name, lowNameChar, highNameChar)) {
        console::print(
            "ERROR, \"%s\" is not a valid name; characters must be in ASCII range %d-%d.", name,
            static_cast<int>(lowNameChar), static_cast<int>(highNameChar));
        return false;
    }
    if (countedChar != 0 && countResidue != 0 && countModulus != 0) {
        int counted = countedChar & 0xFF;
        if (countOf(name, counted) % countModulus != countResidue) {
            console::print(
                "ERROR, \"%s\" is not a valid name; names must contain '%c' %d times modulo %d.",
                name, counted, static_cast<int>(countResidue), static_cast<int>(countModulus));
            return false;
        }
    }
    return true;
}
