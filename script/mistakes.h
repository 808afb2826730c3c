#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "deck/script_error.h"
#include "script/token.h"

namespace fd {

// Where a message's mistake lies, as compilers and grep name it: `FILE:LINE`, and as a message
// starts with it, `FILE:LINE: `. The file is shown as an excerpt; a script read from standard
// input is named kStandardInputName.
inline constexpr std::string_view kStandardInputName = "<stdin>";
std::string location(std::string_view file, long long line);
std::string place(std::string_view file, long long line);

// A mistake that belongs to a line other than the one being carried out: a line of the
// student's script, or the line that opened a trace found unwritable at the end. what() is the
// reason alone.
class LineError : public ScriptError {
 public:
  LineError(std::string file, long long line, const std::string& reason)
      : ScriptError(reason), file_(std::move(file)), line_(line) {}
  const std::string& file() const { return file_; }
  long long line() const { return line_; }
  // FILE:LINE: REASON
  std::string message() const { return place(file_, line_) + what(); }

 private:
  std::string file_;
  long long line_;
};

// The one wording of each mistake a script line can make. Whatever of the line a message
// quotes is an excerpt (shown, excerpt: at most 80 bytes, control and non-UTF-8 bytes as \xHH).
namespace mistake {

// The bytes of a line.
ScriptError nul_byte(std::size_t column);
ScriptError control_byte(std::size_t column);
ScriptError invalid_utf8(std::size_t column);
ScriptError too_long(std::size_t max_bytes);
ScriptError unreadable();

// Its words and quotes (an unterminated quote and an unknown escape are worded where every
// quoted text is read, core/text_codec.h).
ScriptError quote_inside_word();
ScriptError quote_touches_word();
ScriptError single_equals();
ScriptError single_bang();

// Its command and arguments.
ScriptError unknown_command(const Token& command);
// A command where only some may stand: `who` ("do") takes `allowed`, not this one.
ScriptError refused_command(std::string_view who, std::string_view allowed, const Token& command);
ScriptError writes_files(std::string_view command);
ScriptError missing(std::string_view what);
ScriptError missing_after(std::string_view what, std::string_view after);
ScriptError extra_argument(const Token& argument);
ScriptError written_without_quotes(std::string_view what);
ScriptError written_in_quotes(std::string_view what, const Token& argument);

// Its names and what they hold.
ScriptError not_settable(std::string_view name);
ScriptError holds_number(std::string_view name);
ScriptError holds_text(std::string_view name);

// Its numbers.
ScriptError malformed_number(std::string_view word);
ScriptError not_finite(std::string_view word);
ScriptError beyond_any_number(std::string_view word);
ScriptError not_whole_within(std::string_view what, std::int64_t lowest, std::int64_t highest,
                             std::string_view word);
ScriptError out_of_range(std::string_view what, std::string_view range, std::string_view word);

}  // namespace mistake

}  // namespace fd
