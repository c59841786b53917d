/*
 * Converts between file URIs and paths, and derives a plain file name from any URI. pathOf()
 * checks scheme and host, cuts off query and fragment, and only then decodes the escapes; it
 * answers every refusal with an empty string. fileName() builds on it and falls back to the raw
 * URI when no path comes out.
 */
#include "lsp/uri.h"

#include <cstring>

namespace uri {

namespace {

constexpr char kFileScheme[] = "file://";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("-._~/", c) != nullptr;
}

bool decode(const std::string& text, std::string& out) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            out += text[at];
            continue;
        }
        // Both digits must lie within the text, so "%4" at the end fails.
        if (at + 2 >= text.size()) return false;
        int high = hexValue(text[at + 1]);
        int low = hexValue(text[at + 2]);
        if (high < 0 || low < 0) return false;
        // For "%2F" this is 2 * 16 + 15 = 47, the slash.
        out += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return true;
}

}  // namespace

std::string pathOf(const std::string& uri) {
    size_t schemeSize = sizeof kFileScheme - 1;
    if (uri.compare(0, schemeSize, kFileScheme) != 0) return "";
    size_t pathStart = uri.find('/', schemeSize);
    if (pathStart == std::string::npos) return "";
    std::string host = uri.substr(schemeSize, pathStart - schemeSize);
    if (!host.empty() && host != "localhost") return "";
    // The cut comes before decoding, so an escaped "%3F" stays part of the path. Without a query
    // or fragment the length is huge, and substr() stops at the end.
    std::string encoded = uri.substr(pathStart, uri.find_first_of("?#", pathStart) - pathStart);
    std::string path;
    if (!decode(encoded, path) || path.find('\0') != std::string::npos) return "";
    return path;
}

std::string ofPath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = kFileScheme;
    for (char c : path) {
        // A plain char may be negative for bytes above 127, which would make the shifted value a
        // bad index into kHex.
        auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string fileName(const std::string& uri) {
    std::string path = pathOf(uri);
    if (path.empty()) path = uri;
    size_t cut = path.find_first_of("?#");
    // Only a raw URI is cut here: in a decoded path a "?" or "#" came from an escape and belongs
    // to the name.
    if (cut != std::string::npos && pathOf(uri).empty()) path.resize(cut);
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A name that a folder cannot hold, or none at all.
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) {
        return "untitled";
    }
    // A folder entry holds at most 255 bytes.
    return name.size() > 200 ? name.substr(name.size() - 200) : name;
}

}  // namespace uri
