/*
 * Splits a batch script in one pass into alternating literal pieces and placeholder names, which
 * fill later joins with the chosen values. The pieces always end with a literal, possibly an empty
 * one.
 */
#include "sweep/script_template.h"

#include <string_view>

#include "core/text_codec.h"
#include "sweep/sweep_error.h"
#include "sweep/words.h"

namespace fd {

namespace {

bool is_snapshot_line(std::string_view line) {
  const std::vector<std::string_view> words = split_words(line);
  return !words.empty() && words[0] == "snapshot";
}

}  // namespace

ScriptTemplate::ScriptTemplate(std::string text, const std::string& file) {
  std::string_view rest = text;
  long line = 1;
  std::string literal;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '\n') {
      // Each line is checked when its newline is reached, on its raw text. The last line, which
      // has no newline, is checked after the loop.
      if (is_snapshot_line(rest.substr(line_start, i - line_start)))
        throw SweepError(file, line,
                         "snapshot cannot be used in a sweep: flights run side by side "
                         "without a window");
      ++line;
      line_start = i + 1;
    }
    if (c != '$' || i + 1 >= rest.size() || rest[i + 1] != '{') {
      literal += c;
      continue;
    }
    const auto close = rest.find('}', i + 2);
    const auto newline = rest.find('\n', i + 2);
    // A } that appears only on a later line counts as missing, because close lies beyond the next
    // newline. When no newline follows at all, any close is accepted.
    if (close == std::string_view::npos || close > newline)
      throw SweepError(file, line, "${ without a closing } on the same line");
    const std::string_view name = rest.substr(i + 2, close - i - 2);
    if (!is_placeholder_name(name))
      throw SweepError(file, line,
                       quoted_excerpt("${" + std::string(name) + "}") +
                           " is not a placeholder: ${NAME}, NAME "
                           "a letter or _, then letters, digits or _");
    pieces_.push_back({std::move(literal), false});
    literal.clear();
    pieces_.push_back({std::string(name), true});
    // emplace keeps the earlier line when a name is used again. Example: "alt ${x}\n" gives the
    // pieces "alt ", x, then "\n".
    first_use_.emplace(std::string(name), line);
    i = close;
  }
  if (is_snapshot_line(rest.substr(line_start)))
    throw SweepError(file, line,
                     "snapshot cannot be used in a sweep: flights run side by side without a "
                     "window");
  pieces_.push_back({std::move(literal), false});
}

std::string ScriptTemplate::fill(const std::map<std::string, std::string>& values) const {
  std::string script;
  // values.at throws std::out_of_range for any name missing from values.
  for (const Piece& p : pieces_) script += p.placeholder ? values.at(p.text) : p.text;
  return script;
}

}  // namespace fd
