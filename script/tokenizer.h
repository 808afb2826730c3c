#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fd {

// One word of a script line: a bare word, or a text written in double quotes (unescaped here).
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits one script line (without its line break) into words separated by blanks (spaces and
// tabs). A text argument stands in double quotes, written as quote_text writes it
// (core/text_codec.h). The line has passed check_line_bytes. Throws ScriptError on an
// unterminated quote, an unknown escape, or a quote that touches a bare word.
std::vector<Token> tokenize(std::string_view line);

// Throws ScriptError on a NUL or other control byte (tab allowed) or bytes that are not UTF-8.
void check_line_bytes(std::string_view line);

// True when the line holds nothing to run: only blanks, or a comment starting with '#'.
bool is_blank_or_comment(std::string_view line);

}  // namespace fd
