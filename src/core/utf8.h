#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace utf8 {

// A byte that goes on a character begun before it.
inline bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of the well-formed UTF-8 sequence at `at`, moving `at` past
// it; or, for a byte that starts no such sequence (a stray continuation, an
// overlong form, a surrogate, a value past U+10FFFF, a sequence cut short),
// false with `at` moved past that one byte. Programs and file names may hold
// any byte, so the caller decides what such a byte becomes.
bool next(std::string_view text, size_t& at, uint32_t& codePoint);

}  // namespace utf8
