/*
 * These functions write texts and numbers one way and read them back the same way. quote_text and
 * unquote_text are inverses, and excerpts reuse quote_text's escapes for single control bytes.
 * utf8_sequence_length tells excerpts which bytes form whole, valid characters and which bytes go
 * out as \xHH. Numbers go through std::to_chars and std::from_chars, so the locale never changes
 * them, and a read fails unless the whole text is consumed.
 */
#include "core/text_codec.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace fd {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Bytes 0x00 to 0x1F and DEL.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Returns -1 for anything else; both letter cases are read, though quote_text writes lowercase.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string csv_quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // An inner quote is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string quote_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Example: byte 0x1F is written as \x1f, the high nibble first.
        if (is_control(static_cast<unsigned char>(c))) {
          const auto byte = static_cast<unsigned char>(c);
          out += "\\x";
          out += kHexDigits[byte >> 4];
          out += kHexDigits[byte & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

Unquoted unquote_text(std::string_view in) {
  Unquoted u;
  if (in.empty() || in.front() != '"') {
    u.error = "not a quoted text";
    return u;
  }
  // Starts after the opening quote; the index is advanced inside the loop, by two for an escape.
  for (std::size_t i = 1; i < in.size();) {
    const char c = in[i++];
    if (c == '"') {
      // The length counts both quotes, so for "ab" it is 4.
      u.length = i;
      return u;
    }
    if (c != '\\') {
      u.text += c;
      continue;
    }
    // A backslash as the last byte ends the loop and is reported as an unterminated quote.
    if (i >= in.size()) break;
    const char e = in[i++];
    switch (e) {
      case '"':
      case '\\':
        u.text += e;
        break;
      case 'n':
        u.text += '\n';
        break;
      case 'r':
        u.text += '\r';
        break;
      case 't':
        u.text += '\t';
        break;
      case 'x': {
        // Each digit is checked against the input's end before it is read.
        const int hi = i < in.size() ? hex_value(in[i]) : -1;
        const int lo = i + 1 < in.size() ? hex_value(in[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
          u.error = "\\x needs two hexadecimal digits";
          return u;
        }
        // Example: \x1f gives 1 × 16 + 15 = 31.
        u.text += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        // The unknown character goes through excerpt(), so a control byte there is shown escaped.
        u.error = "unknown escape \\" + excerpt(std::string_view(&e, 1)) +
                  " (a text knows \\\", \\\\, \\n, \\r, \\t and \\xHH)";
        return u;
    }
  }
  u.error = "unterminated quote";
  return u;
}

std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  // Narrowing the second byte's range rejects overlong forms after E0 and F0, surrogates after ED,
  // and code points above U+10FFFF after F4. Lead bytes C0, C1, F5 to FF and lone continuation
  // bytes fall to the final else and return 0.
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
  // A sequence cut short by the end of the text is invalid.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

namespace {

void append_hex_byte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

std::string make_excerpt(std::string_view text, std::size_t max_bytes, bool quoted) {
  std::string out;
  if (quoted) out += '"';
  std::size_t i = 0;
  while (i < text.size() && i < max_bytes) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8_sequence_length(text, i);
    // U+0080 to U+009F, the C1 controls: some terminals take them as commands.
    const bool c1_control = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    // A multi-byte character that would pass max_bytes stops the excerpt; an invalid byte counts
    // as one, so it always fits.
    if (n > 1 && i + n > max_bytes) break;  // never half a character
    if (n == 0 || c1_control) {
      const std::size_t bytes = n == 0 ? 1 : n;
      for (std::size_t k = 0; k < bytes; ++k)
        append_hex_byte(out, static_cast<unsigned char>(text[i + k]));
      i += bytes;
    } else if (n == 1 && (is_control(c) || (quoted && (c == '"' || c == '\\')))) {
      // quote_text's escape for one byte, with its two surrounding quotes dropped.
      const std::string q = quote_text(text.substr(i, 1));
      out.append(q, 1, q.size() - 2);
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  if (quoted) out += '"';
  // Example: a 200-byte text cut at 80 ends with "... (200 bytes)".
  if (i < text.size())
    out += "... (" + whole_number_text(static_cast<std::int64_t>(text.size())) + " bytes)";
  return out;
}

}  // namespace

std::string excerpt(std::string_view text, std::size_t max_bytes) {
  return make_excerpt(text, max_bytes, false);
}

std::string quoted_excerpt(std::string_view text, std::size_t max_bytes) {
  return make_excerpt(text, max_bytes, true);
}

// max_bytes is the whole size, so nothing is cut and no length is added.
std::string printable_text(std::string_view text) { return make_excerpt(text, text.size(), false); }

std::string csv_field(std::string_view text) {
  // A leading or trailing space also makes the field quoted.
  const bool needs_quotes = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                            (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  return needs_quotes ? csv_quoted(text) : std::string(text);
}

std::string exact_number_text(double value) {
  char buf[64];
  // Without a format, to_chars writes the shortest text that reads back to the same double.
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string whole_number_text(std::int64_t value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

NumberProblem number_from_text(std::string_view text, double& value) {
  double v = 0;
  const char* last = text.data() + text.size();
  const auto res = std::from_chars(text.data(), last, v);
  // Checked first, because from_chars reports an out-of-range value with its end pointer past the
  // digits.
  if (res.ec == std::errc::result_out_of_range) return NumberProblem::OutOfRange;
  // Trailing characters make the text malformed: "12x" stops after "12". from_chars takes no
  // leading whitespace or '+'.
  if (text.empty() || res.ec != std::errc() || res.ptr != last) return NumberProblem::Malformed;
  // "inf" and "nan" parse, but they are refused here.
  if (!std::isfinite(v)) return NumberProblem::NotFinite;
  value = v;
  return NumberProblem::None;
}

NumberProblem whole_from_text(std::string_view text, std::int64_t& value) {
  std::int64_t v = 0;
  const char* last = text.data() + text.size();
  const auto res = std::from_chars(text.data(), last, v);
  if (res.ec == std::errc::result_out_of_range) return NumberProblem::OutOfRange;
  if (text.empty() || res.ec != std::errc() || res.ptr != last) return NumberProblem::Malformed;
  value = v;
  return NumberProblem::None;
}

}  // namespace fd
