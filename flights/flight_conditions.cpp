/*
 * Names, writes and reads the conditions section of a saved flight. Each condition line is written
 * as conditions[N]= followed by the quoted line, with N counting from 0. It is read back by
 * unquoting it and carrying it out on the conditions.
 */
#include "flights/flight_conditions.h"

#include <ostream>

#include "core/condition_lines.h"
#include "core/text_codec.h"
#include "flights/flight_codec.h"

namespace fd {

namespace {

constexpr std::string_view kPrefix = "conditions[";

}  // namespace

std::string condition_line_name(std::size_t n) {
  return std::string(kPrefix) + std::to_string(n) + "]";
}

bool is_condition_line_name(std::string_view name) {
  // A name counts only when it equals a generated name below kMaxConditionLines, so
  // "conditions[01]" is not one.
  for (std::size_t n = 0; n < kMaxConditionLines; ++n)
    if (name == condition_line_name(n)) return true;
  return false;
}

void write_condition_lines(std::ostream& out, const Conditions& c) {
  // Nothing is written when no condition is set.
  if (!c.any()) return;
  std::size_t n = 0;
  for (const std::string& line : condition_lines(c, true))
    out << condition_line_name(n++) << '=' << quote_text(line) << '\n';
}

std::string read_condition_line(std::string_view quoted, Conditions& c) {
  std::string line;
  if (Reason why = read_text(quoted, line); !why.empty()) return why;
  return apply_condition_line(c, line);
}

}  // namespace fd
