/*
 * Writes a Value or the name table as JSON text: numbers, flags and none go out bare, and any
 * other alternative is quoted after plain_value_text.
 */
#include "classroom/value_json.h"

#include <cmath>

#include "classroom/json_text.h"
#include "core/name_table.h"

namespace fd {

std::string value_json(const Value& value) {
  // JSON has no NaN or infinity, so a non-finite double is written as null.
  if (const double* n = std::get_if<double>(&value))
    return std::isfinite(*n) ? format_value(value) : "null";
  if (std::holds_alternative<std::int64_t>(value) || std::holds_alternative<bool>(value))
    return format_value(value);
  if (std::holds_alternative<std::monostate>(value)) return "null";
  return json_quoted(plain_value_text(value));
}

std::string name_table_json() {
  std::string out = "[";
  bool first = true;
  for (const NameWords& n : name_table()) {
    if (!first) out += ",";
    first = false;
    out += "{\"own\":" + json_quoted(n.own) + ",\"plain\":" + json_quoted(n.plain) +
           ",\"label\":" + json_quoted(n.words.label) + ",\"unit\":" + json_quoted(n.words.unit) +
           "}";
  }
  return out + "]";
}

}  // namespace fd
