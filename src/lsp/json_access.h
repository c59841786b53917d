#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

// The library answers a missing member or a value of another type with an
// exception; messages from a client may hold anything, so every read goes
// through these, which answer none or false instead.
namespace json_access {

// The member of an object, or none when `value` is no object or lacks it.
const json* member(const json& value, const char* key);

// The member when it is an object, a string, an integer.
const json* objectMember(const json& value, const char* key);
bool stringMember(const json& value, const char* key, std::string& out);
bool integerMember(const json& value, const char* key, int64_t& out);
// True only when the member is there and is true.
bool flagMember(const json& value, const char* key);

// The member found by following the keys, each an object on the way.
const json* path(const json& value, std::initializer_list<const char*> keys);

// The text of a value; bytes that are no UTF-8 become U+FFFD rather than
// an exception.
std::string textOf(const json& value);

}  // namespace json_access
