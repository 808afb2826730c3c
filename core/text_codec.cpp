#include "core/text_codec.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace fd {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string csv_quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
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
  for (std::size_t i = 1; i < in.size();) {
    const char c = in[i++];
    if (c == '"') {
      u.length = i;
      return u;
    }
    if (c != '\\') {
      u.text += c;
      continue;
    }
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
        const int hi = i < in.size() ? hex_value(in[i]) : -1;
        const int lo = i + 1 < in.size() ? hex_value(in[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
          u.error = "\\x needs two hexadecimal digits";
          return u;
        }
        u.text += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        u.error = std::string("unknown escape \\") + e +
                  " (a text knows \\\", \\\\, \\n, \\r, \\t and \\xHH)";
        return u;
    }
  }
  u.error = "unterminated quote";
  return u;
}

std::string csv_field(std::string_view text) {
  const bool needs_quotes = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                            (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  return needs_quotes ? csv_quoted(text) : std::string(text);
}

std::string exact_number_text(double value) {
  char buf[64];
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
  if (res.ec == std::errc::result_out_of_range) return NumberProblem::OutOfRange;
  if (text.empty() || res.ec != std::errc() || res.ptr != last) return NumberProblem::Malformed;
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
