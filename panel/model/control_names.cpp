/*
 * Looks up control families by name and turns a member's number into its whole name and back.
 */
#include "panel/model/control_names.h"

#include <charconv>

namespace fd {

const ControlFamily* family_named(std::string_view name) {
  for (const ControlFamily& f : kControlFamilies)
    if (f.name == name) return &f;
  return nullptr;
}

std::string control_name(Control c, int n) {
  const ControlFamily& f = family_of(c);
  const std::string number = std::to_string(n);
  // Indexed families put the number in brackets, "Okno_wyswietlania[4]"; numbered ones append it,
  // "VScroll4".
  return f.indexed ? std::string(f.name) + "[" + number + "]" : std::string(f.name) + number;
}

std::optional<int> numbered_member(Control c, std::string_view word) {
  const ControlFamily& f = family_of(c);
  if (f.indexed || !word.starts_with(f.name)) return std::nullopt;
  const std::string_view digits = word.substr(f.name.size());
  int n = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The round trip through to_string rejects leading zeros: "VScroll04" parses to 4, but "4"
  // differs from "04".
  if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() ||
      digits.front() == '-' || digits.front() == '+' || n < f.first || n > f.last ||
      std::to_string(n) != digits)
    return std::nullopt;
  return n;
}

}  // namespace fd
