/*
 * Decodes one UTF-8 character per call: the lead byte gives the length, each byte after it adds
 * six bits, and the finished value is checked last, with codePoint left untouched on failure.
 */
#include "core/utf8.h"

namespace utf8 {

// `at` must be below text.size(), since the lead byte is read without a check.
bool next(std::string_view text, size_t& at, uint32_t& codePoint) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80   ? 1
                    : lead < 0xC2 ? 0
                    : lead < 0xE0 ? 2
                    : lead < 0xF0 ? 3
                    : lead < 0xF5 ? 4
                                  : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return false;
    }
    // The mask drops the length bits of the lead byte: for E2 82 AC it keeps 2, and the loop makes
    // that 0x82, then 0x20AC.
    uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            ++at;
            return false;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // The shortest form only, and no surrogate halves or values past Unicode.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        ++at;
        return false;
    }
    at += length;
    codePoint = value;
    return true;
}

}  // namespace utf8
