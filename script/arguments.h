#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "script/command_table.h"
#include "script/lexer.h"

namespace fd {

// The words of a line after its command, taken in the order its table entry gives its
// arguments: each is checked to be written as its kind is (a number or a name bare, a text in
// quotes), and one that is not there is named as the table names it ("missing time in ms").
class Arguments {
 public:
  Arguments(std::span<const Argument> expected, std::vector<Token> words)
      : expected_(expected), words_(std::move(words)) {}

  // A word is left.
  bool more() const { return next_ < words_.size(); }
  // The argument next() reads, or null past the last the command takes.
  const Argument* expected() const;
  // Every argument the command needs has been read: what is left of it may be left out.
  bool may_end() const;
  // The next argument; throws ScriptError when it is missing or written as its kind is not.
  const Token& next();
  // Throws ScriptError when a word is left.
  void done() const;

 private:
  std::span<const Argument> expected_;
  std::vector<Token> words_;
  std::size_t next_ = 0;
  std::size_t argument_ = 0;  // of expected_
  std::size_t repeats_ = 0;   // words read for a repeating argument
};

// A finite decimal number ("12", "-0.5", "1e3"); throws ScriptError otherwise.
double parse_number(std::string_view word);
// A whole number in decimal digits, with a minus only when `lowest` is negative, within
// [lowest, highest]; throws ScriptError naming `what` otherwise.
std::int64_t parse_whole(std::string_view word, std::int64_t lowest, std::int64_t highest,
                         std::string_view what);

}  // namespace fd
