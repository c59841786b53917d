#include "prep/include_path.h"

#include "prep/preprocessor.h"

char includePath[kIncludePathCapacity];

namespace {

// Writes one character of the translated path; false once the buffer, which
// keeps its last byte for the NUL, is full.
bool put(size_t& used, char character) {
    if (used + 1 >= kIncludePathCapacity) return false;
    includePath[used++] = character;
    return true;
}

bool startsWithPair(const char* text, const char* pair) {
    return text[0] == pair[0] && text[1] == pair[1];
}

}  // namespace

// The path text is written with the full stop as its end and as its escape
// character: ".." is a directory separator, "\." a full stop of a name, and
// "\\" a parent folder's "..". A path with no terminating full stop runs to
// the end of the line. Answers none when the translation would not fit.
const char* Preprocessor::translateIncludePath(const char* pathText) {
    size_t used = 0;
    bool fits = true;
    const char* at = pathText;
    while (fits && *at != '\0') {
        if (startsWithPair(at, "\\\\")) {
            fits = put(used, '.') && put(used, '.');
        } else if (startsWithPair(at, "//")) {
            fits = put(used, '\\') && put(used, '\\');
        } else if (startsWithPair(at, "..")) {
            fits = put(used, '\\');
        } else if (startsWithPair(at, "\\.")) {
            fits = put(used, '.');
        } else if (*at == '.') {
            break;
        } else {
            fits = put(used, *at++);
            continue;
        }
        at += 2;
    }
    includePath[used] = '\0';
    return fits ? includePath : nullptr;
}

void useHostSeparators(char* path) {
    for (char* at = path; *at != '\0'; ++at) {
        if (*at == '\\') *at = '/';
    }
}
