/*
 * Looks up values in JSON by key without raising exceptions. The typed readers and path all go
 * through member, and the pointers handed back point into the value passed in, so they hold only
 * while that value lives unchanged.
 */
#include "lsp/json_access.h"

namespace json_access {

const json* member(const json& value, const char* key) {
    if (!value.is_object()) return nullptr;
    auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

const json* objectMember(const json& value, const char* key) {
    const json* found = member(value, key);
    return found != nullptr && found->is_object() ? found : nullptr;
}

bool stringMember(const json& value, const char* key, std::string& out) {
    const json* found = member(value, key);
    if (found == nullptr || !found->is_string()) return false;
    out = found->get_ref<const std::string&>();
    return true;
}

bool integerMember(const json& value, const char* key, int64_t& out) {
    const json* found = member(value, key);
    if (found == nullptr) return false;
    // The library counts an unsigned number as an integer too, so this case has to come first:
    // 9223372036854775808 is refused here, where the signed read below would turn it negative.
    if (found->is_number_unsigned()) {
        uint64_t number = found->get<uint64_t>();
        if (number > static_cast<uint64_t>(INT64_MAX)) return false;
        out = static_cast<int64_t>(number);
        return true;
    }
    if (!found->is_number_integer()) return false;
    out = found->get<int64_t>();
    return true;
}

bool flagMember(const json& value, const char* key) {
    const json* found = member(value, key);
    return found != nullptr && found->is_boolean() && found->get<bool>();
}

// With no keys the answer is `value` itself.
const json* path(const json& value, std::initializer_list<const char*> keys) {
    const json* at = &value;
    for (const char* key : keys) {
        at = member(*at, key);
        if (at == nullptr) return nullptr;
    }
    return at;
}

std::string textOf(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace json_access
