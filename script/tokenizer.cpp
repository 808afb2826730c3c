#include "script/tokenizer.h"

#include "core/text_codec.h"
#include "deck/script_error.h"

namespace fd {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Length of the UTF-8 sequence starting at `i`, or 0 when the bytes there are not valid UTF-8
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t utf8_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

void check_line_bytes(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0) throw ScriptError("NUL byte at column " + std::to_string(i + 1));
    if ((c < 0x20 && c != '\t') || c == 0x7F)
      throw ScriptError("control byte at column " + std::to_string(i + 1));
    const std::size_t n = utf8_length(line, i);
    if (n == 0) throw ScriptError("invalid UTF-8 byte at column " + std::to_string(i + 1));
    i += n;
  }
}

bool is_blank_or_comment(std::string_view line) {
  for (char c : line) {
    if (is_blank(c)) continue;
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
