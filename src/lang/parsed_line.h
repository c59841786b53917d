#pragma once

#include <cstddef>
#include <cstring>

// What the parser sees of a line: the bytes before its first carriage
// return, and of those the bytes before a "//", which starts a comment.
inline size_t parsedLength(const char* line) {
    for (size_t at = 0;; ++at) {
        at += std::strcspn(line + at, "\r/");
        if (line[at] != '/' || line[at + 1] == '/') return at;
    }
}
