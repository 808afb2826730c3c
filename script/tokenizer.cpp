/*
 * Checks and splits single script lines: it rejects bad bytes, tells whether a line has anything
 * to run, and splits a line into bare words and quoted texts. Every problem is thrown as a
 * ScriptError without a place, for the caller to attach one.
 */
#include "script/tokenizer.h"

#include "core/text_codec.h"
#include "deck/script_error.h"

namespace fd {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void check_line_bytes(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // Columns count bytes from 1, so a bad byte that follows one two-byte character is reported at
    // column 3.
    if (c == 0) throw ScriptError("NUL byte at column " + std::to_string(i + 1));
    if ((c < 0x20 && c != '\t') || c == 0x7F)
      throw ScriptError("control byte at column " + std::to_string(i + 1));
    const std::size_t n = utf8_sequence_length(line, i);
    // A length of 0 means the bytes at i do not start a valid UTF-8 sequence.
    if (n == 0) throw ScriptError("invalid UTF-8 byte at column " + std::to_string(i + 1));
    i += n;
  }
}

bool is_blank_or_comment(std::string_view line) {
  for (char c : line) {
    if (is_blank(c)) continue;
    // The first byte that is not a blank decides the result, and an empty line counts as blank.
    return c == '#';
  }
  return true;
}

std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (is_blank(line[i])) {
      ++i;
      continue;
    }
    Token t;
    if (line[i] == '"') {
      Unquoted u = unquote_text(line.substr(i));
      if (!u.error.empty()) throw ScriptError(u.error);
      t.quoted = true;
      t.text = std::move(u.text);
      // The length includes the closing quote, so i lands just after it; a line such as "a"b is
      // then rejected.
      i += u.length;
      if (i < line.size() && !is_blank(line[i]))
        throw ScriptError("a closing quote must be followed by a blank");
    } else {
      while (i < line.size() && !is_blank(line[i])) {
        if (line[i] == '"') throw ScriptError("a quote inside a word");
        t.text += line[i++];
      }
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

}  // namespace fd
