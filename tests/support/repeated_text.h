#pragma once

#include <cstddef>
#include <string>

// `piece` written `times` times over: the long and deep texts of the tests.
inline std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}
