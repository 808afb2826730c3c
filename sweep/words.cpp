/*
 * Small text helpers for the sweep readers. Blanks are space, tab and carriage return, never a
 * newline, so callers split lines first. Splitting returns views into the caller's text, which
 * must outlive them. The checks throw std::invalid_argument with a reason built from a quoted
 * excerpt.
 */
#include "sweep/words.h"

#include <stdexcept>
#include <string>

#include "core/text_codec.h"

namespace fd {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // Text of blanks only trims to empty.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (true) {
    i = text.find_first_not_of(" \t\r", i);
    if (i == std::string_view::npos) break;
    const auto end = text.find_first_of(" \t\r", i);
    // With no blank after the word, npos as the length takes the rest of the text.
    words.push_back(text.substr(i, end == std::string_view::npos ? end : end - i));
    if (end == std::string_view::npos) break;
    i = end;
  }
  return words;
}

// Always yields at least one item: "" gives one empty item, "a,,b" gives a, "" and b, and a
// trailing comma gives an empty last item.
std::vector<std::string_view> split_commas(std::string_view text) {
  std::vector<std::string_view> items;
  while (true) {
    const auto comma = text.find(',');
    items.push_back(trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return items;
}

bool is_placeholder_name(std::string_view name) {
  const auto letter = [](char c) {
    // Only ASCII letters count, so bytes of other scripts make a name invalid.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

void check_placeholder_name(std::string_view name) {
  if (!is_placeholder_name(name))
    throw std::invalid_argument(
        quoted_excerpt(name) +
        " is not a placeholder name (a letter or _, then letters, digits or _)");
}

void check_value_word(std::string_view value) {
  // Reading unsigned char keeps bytes from 0x80 up above ' ' and lets them pass. Space, tab,
  // newline and the other control bytes, and 0x7f, are refused.
  for (unsigned char c : value)
    if (c <= ' ' || c == ',' || c == '"' || c == '[' || c == ']' || c == 0x7f)
      throw std::invalid_argument("the value " + quoted_excerpt(value) +
                                  " is not one word (no spaces, commas, quotes or brackets)");
}

}  // namespace fd
