/*
 * Tells whether a script's raw text holds any word, a run of letters, digits and underscores,
 * equal to a command marked reads_pictures in the command table. It stops at the first match. A
 * matching word in a comment or quoted text counts too.
 */
#include "script/picture_use.h"

#include "script/command_table.h"

namespace fd {

namespace {

bool word_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool reads_pictures(std::string_view word) {
  for (const CommandSpec& c : command_table())
    if (c.reads_pictures && c.word() == word) return true;
  return false;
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
    // Each whole word is compared, so a picture command word inside a longer word does not match.
    if (reads_pictures(script.substr(i, end - i))) return true;
    i = end;
  }
  return false;
}

}  // namespace fd
