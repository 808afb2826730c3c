/*
 * Builds the text of each ScriptError a script line can raise, and the FILE:LINE prefixes that
 * messages start with. Each function returns the error rather than throwing it, so callers such as
 * the lexer write `throw mistake::…()`. Any part of the line quoted in a message passes through
 * excerpt or shown, so a long or odd word cannot flood the message.
 */
#include "script/mistakes.h"

#include "core/text_codec.h"
#include "script/token.h"

namespace fd {

std::string location(std::string_view file, long long line) {
  return excerpt(file) + ":" + std::to_string(line);
}

// place adds ": ", so a full message reads `FILE:12: reason`.
std::string place(std::string_view file, long long line) { return location(file, line) + ": "; }

namespace mistake {

namespace {
// The leading space lets it append directly: nul_byte(3) gives "NUL byte at column 3".
std::string at_column(std::size_t column) { return " at column " + std::to_string(column); }
}  // namespace

ScriptError nul_byte(std::size_t column) { return ScriptError("NUL byte" + at_column(column)); }
ScriptError control_byte(std::size_t column) {
  return ScriptError("control byte" + at_column(column));
}
ScriptError invalid_utf8(std::size_t column) {
  return ScriptError("invalid UTF-8 byte" + at_column(column));
}
// For example, too_long(4096) gives "longer than 4096 bytes".
ScriptError too_long(std::size_t max_bytes) {
  return ScriptError("longer than " + std::to_string(max_bytes) + " bytes");
}
ScriptError unreadable() { return ScriptError("cannot read this line"); }

ScriptError quote_inside_word() { return ScriptError("a quote inside a word"); }
ScriptError quote_touches_word() {
  return ScriptError("a closing quote must be followed by a blank");
}
ScriptError single_equals() { return ScriptError("write == to compare, not ="); }
ScriptError single_bang() { return ScriptError("write != or not, not !"); }

ScriptError unknown_command(const Token& command) {
  return ScriptError("unknown command " + shown(command));
}
// For example, with who "do", the message reads "do takes " + allowed + ", not " and the refused
// command as shown.
ScriptError refused_command(std::string_view who, std::string_view allowed, const Token& command) {
  return ScriptError(std::string(who) + " takes " + std::string(allowed) + ", not " +
                     shown(command));
}
ScriptError writes_files(std::string_view command) {
  return ScriptError(std::string(command) + " writes files, which this run does not allow");
}
ScriptError missing(std::string_view what) { return ScriptError("missing " + std::string(what)); }
// For example, missing_after("a time", "run") gives "missing a time after run".
ScriptError missing_after(std::string_view what, std::string_view after) {
  return ScriptError("missing " + std::string(what) + " after " + std::string(after));
}
ScriptError extra_argument(const Token& argument) {
  return ScriptError("extra argument " + shown(argument));
}
ScriptError written_without_quotes(std::string_view what) {
  return ScriptError(std::string(what) + " is written without quotes");
}
ScriptError written_in_quotes(std::string_view what, const Token& argument) {
  return ScriptError(std::string(what) + " is written in double quotes, not " + shown(argument));
}

ScriptError not_settable(std::string_view name) {
  return ScriptError(std::string(name) + " cannot be set: only state variables can");
}

// The number and text variants tell the writer how the value must be spelled: without quotes for a
// number, in double quotes for a text.
ScriptError holds_number(std::string_view name) {
  return ScriptError(std::string(name) + " holds a number, written without quotes");
}
ScriptError holds_text(std::string_view name) {
  return ScriptError(std::string(name) + " holds a text, written in double quotes");
}

// These three number messages quote the offending word as written, excerpted.
ScriptError malformed_number(std::string_view word) {
  return ScriptError("malformed number: " + excerpt(word));
}
ScriptError not_finite(std::string_view word) {
  return ScriptError("not a finite number: " + excerpt(word));
}
ScriptError beyond_any_number(std::string_view word) {
  return ScriptError("number out of range: " + excerpt(word));
}
// The bounds are written by whole_number_text and the word is excerpted.
ScriptError not_whole_within(std::string_view what, std::int64_t lowest, std::int64_t highest,
                             std::string_view word) {
  return ScriptError(std::string(what) + " must be a whole number from " +
                     whole_number_text(lowest) + " to " + whole_number_text(highest) + ", not " +
                     excerpt(word));
}
// range arrives already worded by the caller and is inserted unchanged.
ScriptError out_of_range(std::string_view what, std::string_view range, std::string_view word) {
  return ScriptError(std::string(what) + " must lie within " + std::string(range) + ", not " +
                     excerpt(word));
}

}  // namespace mistake

}  // namespace fd
