#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fd {

enum class Op { less, less_equal, greater, greater_equal, equal, not_equal };

// One token of a script line, as the lexer (script/lexer.h) reads it.
struct Token {
  enum class Kind { word, text, op, open, close };
  Kind kind = Kind::word;
  std::string text;  // a word as written, a text unquoted, an operator or parenthesis as written
  Op op = Op::equal;
  std::size_t begin = 0;  // its bytes in the line, quotes included
  std::size_t end = 0;

  bool quoted() const { return kind == Kind::text; }
  bool is_word(std::string_view w) const { return kind == Kind::word && text == w; }
};

// A token as a message shows it: an excerpt of what was written (a text in its quotes), at most
// 80 bytes, control and non-UTF-8 bytes as \xHH.
std::string shown(const Token& token);

}  // namespace fd
