#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fd {

// The little JSON the classroom's pages and programs send: one object whose members are
// strings, numbers, true, false, null or arrays of those. Nothing nests deeper, so a message
// can never make the reader recurse or hold more than its own bytes.
using JsonScalar = std::variant<std::nullptr_t, bool, double, std::string>;
using JsonMember = std::variant<JsonScalar, std::vector<JsonScalar>>;
using JsonObject = std::map<std::string, JsonMember, std::less<>>;

inline constexpr std::size_t kMaxJsonBytes = 16384;
inline constexpr std::size_t kMaxJsonItems = 1024;

// The object in `text`, or nothing with `error` set (at most kMaxJsonBytes, kMaxJsonItems
// members and array items in all; strings valid UTF-8 without NUL).
std::optional<JsonObject> read_json_object(std::string_view text, std::string& error);

// A member's value when it is of that kind.
const std::string* json_string(const JsonObject& object, std::string_view name);
std::optional<double> json_number(const JsonObject& object, std::string_view name);
// An array's strings, or nothing when the member is absent, not an array, or holds another kind.
std::optional<std::vector<std::string>> json_strings(const JsonObject& object,
                                                     std::string_view name);

// `text` as a JSON string, quotes included: control bytes and bytes that are not UTF-8 escaped.
std::string json_quoted(std::string_view text);

}  // namespace fd
