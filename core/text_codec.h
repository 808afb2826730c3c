#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fd {

// How texts and numbers are written into and read back from every text this program makes:
// scripts, recordings, saved flights, printed values, traces and tables. One rule each, so that
// whatever one writes the others read.

// A text in double quotes: `"` and `\` escaped with a backslash, line breaks and tabs as `\n`,
// `\r`, `\t`, any other control byte as `\xHH`. Every text reads back exactly, and a quoted text
// never spans lines.
std::string quote_text(std::string_view text);

// Reads back a text written by quote_text from the start of `in`, which must be its opening
// quote. `length` is how many bytes of `in` it took, closing quote included; `error` says why
// it could not be read (then the other members mean nothing).
struct Unquoted {
  std::string text;
  std::size_t length = 0;
  std::string error;
};
Unquoted unquote_text(std::string_view in);

// A text from outside (a file's contents, a file name, a word of a line) as a one-line message
// may show it: control bytes as quote_text writes them, C1 controls and bytes that are not UTF-8
// as \xHH, so nothing reaches a terminal as a command, and cut after `max_bytes` of the text,
// with "..." and its whole length, so one message stays short whatever the text. A short
// printable text comes back as it is.
inline constexpr std::size_t kExcerptBytes = 80;
std::string excerpt(std::string_view text, std::size_t max_bytes = kExcerptBytes);
// The same in double quotes, `"` and `\` escaped as quote_text escapes them.
std::string quoted_excerpt(std::string_view text, std::size_t max_bytes = kExcerptBytes);
// A whole text for a terminal or a window, unquoted and uncut: escaped as an excerpt is, so
// that a `say` text cannot drive the terminal or pass for another line of output.
std::string printable_text(std::string_view text);

// The length of the UTF-8 sequence that starts at byte `i` of `s`, or 0 when the bytes there are
// not valid UTF-8 (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t utf8_sequence_length(std::string_view s, std::size_t i);

// One CSV field as RFC 4180 writes it: in double quotes only when it holds a comma, a quote, a
// line break or an outer space, with the quotes inside doubled.
std::string csv_field(std::string_view text);

// A number as the shortest decimal text that reads back to the same double ("1e-04",
// "97.22222222222221"), and a whole number in decimal digits; both with a decimal point and no
// grouping, whatever the locale.
std::string exact_number_text(double value);
std::string whole_number_text(std::int64_t value);

enum class NumberProblem { None, Malformed, OutOfRange, NotFinite };
// A decimal number written whole ("12", "-0.5", "1e3"), finite; `value` is set only when read.
NumberProblem number_from_text(std::string_view text, double& value);
// A whole number: digits with an optional leading minus, within the 64-bit range.
NumberProblem whole_from_text(std::string_view text, std::int64_t& value);

}  // namespace fd
