#include "script/picture_use.h"

#include <array>

namespace fd {

namespace {
constexpr std::array<std::string_view, 4> kPictureCommands{"pixel", "snapshot", "save", "plot"};

bool word_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

bool script_may_read_pictures(std::string_view script) {
  for (std::size_t i = 0; i < script.size();) {
    if (!word_character(script[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < script.size() && word_character(script[end])) ++end;
    const std::string_view word = script.substr(i, end - i);
    for (const std::string_view command : kPictureCommands)
      if (word == command) return true;
    i = end;
  }
  return false;
}

}  // namespace fd
