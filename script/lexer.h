#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "script/token.h"

namespace fd {

// The one reader of a script line's words, for commands, lesson lines and conditions alike.
//
// A line is words separated by blanks (spaces and tabs). A text stands in double quotes, written
// as quote_text writes it (core/text_codec.h: \" \\ \n \r \t \xHH), so it never spans lines.
// Commands take their arguments word by word: a quote may not touch a word. A condition is read
// finer: the comparison operators and parentheses end a word (`wysokosc>5` is three tokens), and
// `rgb(R,G,B)` is one word with its parentheses.

class Lexer {
 public:
  enum class Mode { words, condition };

  // The line without its line break; it has passed check_line_bytes.
  explicit Lexer(std::string_view line) : line_(line) {}

  // The next token, or none at the end of the line. Throws ScriptError on an unterminated quote,
  // an unknown escape, a quote touching a word (words), or a lone = or ! (condition).
  std::optional<Token> next(Mode mode = Mode::words);
  // Every token left, read as words.
  std::vector<Token> words();

  // What is left of the line, without the blanks around it.
  std::string_view rest() const;
  std::size_t offset() const { return at_; }
  std::string_view line() const { return line_; }

 private:
  Token quoted_text();
  Token word(Mode mode);

  std::string_view line_;
  std::size_t at_ = 0;
};

// Throws ScriptError on a NUL or other control byte (tab allowed) or bytes that are not UTF-8,
// naming the column.
void check_line_bytes(std::string_view line);

// True when the line holds nothing to run: only blanks, or a comment starting with '#'.
bool is_blank_or_comment(std::string_view line);

// The first line of a script without the UTF-8 byte-order mark an editor may put before it.
std::string_view without_byte_order_mark(std::string_view line, long long number);

}  // namespace fd
