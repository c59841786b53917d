#pragma once

#include <string>

// file: URIs, which name every document a client opens from disk.
namespace uri {

// The path a file: URI names, its escapes decoded; empty for a URI of
// another scheme or one whose escapes are broken.
std::string pathOf(const std::string& uri);

// The file: URI of an absolute path.
std::string ofPath(const std::string& path);

// The last part of a URI's path: the document's file name ("untitled" when
// there is none).
std::string fileName(const std::string& uri);

}  // namespace uri
