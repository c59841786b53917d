#pragma once

#include <string>
#include <string_view>

// Names match whatever the case of their ASCII letters; keywords are upper
// case only.
namespace letter_case {

inline char lower(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

inline char upper(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

inline std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& byte : upper) byte = letter_case::upper(byte);
    return upper;
}

}  // namespace letter_case

// The spelling under which names match: lower case.
inline std::string foldedName(std::string_view name) {
    std::string folded(name);
    for (char& byte : folded) byte = letter_case::lower(byte);
    return folded;
}
