/*
 * Texts double each inner quote inside the outer pair, so a"b becomes "a""b"; colours are quoted
 * for their commas, other values written as format_value gives them.
 */
#include "deck/csv.h"

#include <variant>

namespace fd {

std::string csv_quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csv_field(const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return csv_quote(*text);
  // rgb(R,G,B) holds commas.
  if (std::holds_alternative<Rgb>(value)) return csv_quote(format_value(value));
  return format_value(value);
}

}  // namespace fd
