#pragma once

#include <cstdint>

// The byte classes the scanners decide by. A byte is taken as a signed 8-bit
// value wherever an order matters, so the whole upper half of the byte range
// lies below every ASCII range here.
namespace char_class {

inline int8_t signedByte(char byte) { return static_cast<int8_t>(byte); }

inline bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }

inline bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

// The characters of a name. The relation symbols and the colon are among
// them, so they never end a name, and a keyword never matches in front of one.
inline bool isIdentifierChar(char byte) {
    int8_t value = signedByte(byte);
    if (value >= '0' && value <= 'z') return true;
    return byte == '!' || byte == '$' || byte == ',' || byte == '.' ||
           static_cast<uint8_t>(byte) == 0xA7;
}

}  // namespace char_class
