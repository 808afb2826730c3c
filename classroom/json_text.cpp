/*
 * Reads and writes the small JSON objects the classroom exchanges. read_json_object checks the
 * size and hands the text to Reader, which walks it once with one cursor. object reads each
 * member's name with string, then an array or a scalar, and scalar dispatches to string, number or
 * the literals. All members and array items share one count. The first error, with its byte
 * offset, is written to the caller's string, and every level then just returns failure. The json_*
 * lookups pick out a member of one kind, and json_quoted goes the other way, writing text as a
 * JSON string.
 */
#include "classroom/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace fd {

namespace {

// Holds a view of the text and a reference to the caller's error string, so both must outlive it;
// read_json_object uses it only as a temporary.
class Reader {
 public:
  Reader(std::string_view text, std::string& error) : text_(text), error_(error) {}

  // The only entry point. scalar refuses nested objects and arrays, so reading never recurses.
  std::optional<JsonObject> object() {
    JsonObject result;
    blanks();
    if (!take('{')) return fail("a JSON object starts with {");
    blanks();
    if (take('}')) return finish(std::move(result));
    for (;;) {
      blanks();
      std::string name;
      if (!string(name)) return std::nullopt;
      blanks();
      if (!take(':')) return fail("a member's name is followed by :");
      blanks();
      JsonMember member;
      if (peek() == '[') {
        std::vector<JsonScalar> items;
        if (!array(items)) return std::nullopt;
        member = std::move(items);
      } else {
        JsonScalar value;
        if (!scalar(value)) return std::nullopt;
        member = std::move(value);
      }
      // The count runs across the whole object: an array of 1024 items brings items_ to 1024, and
      // its member then makes 1025 and is refused.
      if (++items_ > kMaxJsonItems) return fail("too many items");
      // emplace keeps the first value and reports false for a name already seen.
      if (!result.emplace(std::move(name), std::move(member)).second)
        return fail("a member named twice");
      blanks();
      if (take('}')) return finish(std::move(result));
      if (!take(',')) return fail("members are separated by ,");
    }
  }

 private:
  // Blanks may follow the closing brace; any other byte is refused.
  std::optional<JsonObject> finish(JsonObject result) {
    blanks();
    if (at_ != text_.size()) return fail("more after the object");
    return result;
  }
  // Keeps only the first failure, because deeper calls have already written theirs. It returns
  // nullopt_t, so it converts to whichever optional the caller returns.
  std::nullopt_t fail(std::string why) {
    if (error_.empty()) error_ = std::move(why) + " (at byte " + std::to_string(at_) + ")";
    return std::nullopt;
  }
  bool bad(std::string why) {
    fail(std::move(why));
    return false;
  }
  // '\0' stands for the end of the text.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool take(char c) {
    // The bound check stops the '\0' that peek gives past the end from matching.
    if (peek() != c || at_ >= text_.size()) return false;
    ++at_;
    return true;
  }
  void blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool word(std::string_view w) {
    // substr clamps at the end, so a tail shorter than the word simply does not match.
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  bool array(std::vector<JsonScalar>& items) {
    // Reached only after peek saw '['. An empty array is taken; a trailing comma, as in "[1,]",
    // fails in scalar with "a value expected".
    take('[');
    blanks();
    if (take(']')) return true;
    for (;;) {
      blanks();
      JsonScalar value;
      if (!scalar(value)) return false;
      if (++items_ > kMaxJsonItems) return bad("too many items");
      items.push_back(std::move(value));
      blanks();
      if (take(']')) return true;
      if (!take(',')) {
        return bad("items are separated by ,");
      }
    }
  }

  bool scalar(JsonScalar& value) {
    const char c = peek();
    if (c == '"') {
      std::string s;
      if (!string(s)) return false;
      value = std::move(s);
      return true;
    }
    // Literals match by their bytes alone; whatever follows "true" is judged by the caller, which
    // expects a comma or a closing bracket.
    if (word("true")) {
      value = true;
      return true;
    }
    if (word("false")) {
      value = false;
      return true;
    }
    if (word("null")) {
      value = nullptr;
      return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return number(value);
    return bad(c == '{' || c == '[' ? "values do not nest" : "a value expected");
  }

  // Checks the number's shape first, then converts exactly the checked bytes. "-12.5e3" passes as
  // '-', "12", ".5" and "e3" and becomes -12500. "1." fails at the fraction, and "1e999" converts
  // out of range and is refused.
  bool number(JsonScalar& value) {
    const std::size_t start = at_;
    take('-');
    if (!digits()) return bad("malformed number");
    if (take('.') && !digits()) return bad("malformed number");
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (!take('+')) take('-');
      if (!digits()) return bad("malformed number");
    }
    double n = 0;
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    const auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec != std::errc{} || ptr != last || !std::isfinite(n)) return bad("number out of range");
    value = n;
    return true;
  }
  bool digits() {
    const std::size_t start = at_;
    while (peek() >= '0' && peek() <= '9' && at_ < text_.size()) ++at_;
    return at_ > start;
  }

  static void append_utf8(std::string& out, std::uint32_t cp) {
    // Encodes the code point in one to four bytes: U+00E9 becomes 0xC3 0xA9, that is 0xC0 | (0xE9
    // >> 6) and 0x80 | (0xE9 & 0x3F).
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xc0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xe0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    }
  }
  // Reads exactly four hex digits and moves at_ past them; with fewer than four bytes left it
  // fails without moving.
  bool hex4(std::uint32_t& cp) {
    if (at_ + 4 > text_.size()) return false;
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      cp <<= 4;
      if (h >= '0' && h <= '9')
        cp |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        cp |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        cp |= static_cast<std::uint32_t>(h - 'A' + 10);
      else
        return false;
    }
    return true;
  }
  // The length of the UTF-8 sequence at `at_`, or 0 when it is not one.
  std::size_t utf8_length() const {
    // Requires at_ to lie inside the text; string checks this before each call.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text_[at_ + i]); };
    const unsigned char c = b(0);
    std::size_t n = c < 0x80             ? 1
                    : (c & 0xe0) == 0xc0 ? 2
                    : (c & 0xf0) == 0xe0 ? 3
                    : (c & 0xf8) == 0xf0 ? 4
                                         : 0;
    if (n == 0 || at_ + n > text_.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
      if ((b(i) & 0xc0) != 0x80) return 0;
    // The lead byte keeps 7 - n payload bits: 0x7f >> n is 0x1f for two bytes, 0x0f for three and
    // 0x07 for four.
    std::uint32_t cp = n == 1 ? c : c & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (b(i) & 0x3f);
    constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, values past U+10FFFF and surrogates. For example, 0xC0 0x80 decodes
    // to 0, which is below 0x80, the least two-byte value.
    if (cp < kLeast[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
  }

  bool string(std::string& out) {
    if (!take('"')) return bad("a string in double quotes expected");
    for (;;) {
      if (at_ >= text_.size()) return bad("unterminated string");
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      // Raw control bytes, NUL included, must be escaped in JSON and are refused here.
      if (static_cast<unsigned char>(c) < 0x20) return bad("control byte in a string");
      if (c != '\\') {
        const std::size_t n = utf8_length();
        if (n == 0) return bad("invalid UTF-8");
        out.append(text_.substr(at_, n));
        at_ += n;
        continue;
      }
      ++at_;
      // Peeked before the bound check; at the end, peek gives '\0' and the check below refuses the
      // string.
      const char e = peek();
      if (at_ >= text_.size()) return bad("unterminated string");
      ++at_;
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return bad("malformed \\u escape");
          if (cp >= 0xd800 && cp <= 0xdbff) {
            std::uint32_t low = 0;
            if (!word("\\u") || !hex4(low) || low < 0xdc00 || low > 0xdfff)
              return bad("a lone surrogate");
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
          } else if (cp >= 0xdc00 && cp <= 0xdfff) {
            return bad("a lone surrogate");
          }
          if (cp == 0) return bad("NUL in a string");
          append_utf8(out, cp);
          break;
        }
        default:
          return bad("unknown escape");
      }
    }
  }

  std::string_view text_;
  std::string& error_;
  // Offset of the next unread byte, which error messages also report.
  std::size_t at_ = 0;
  // Members and array items read so far, compared with kMaxJsonItems.
  std::size_t items_ = 0;
};

}  // namespace

std::optional<JsonObject> read_json_object(std::string_view text, std::string& error) {
  // Cleared first, because fail writes only into an empty string.
  error.clear();
  if (text.size() > kMaxJsonBytes) {
    error = "longer than " + std::to_string(kMaxJsonBytes) + " bytes";
    return std::nullopt;
  }
  return Reader(text, error).object();
}

const std::string* json_string(const JsonObject& object, std::string_view name) {
  const auto it = object.find(name);
  if (it == object.end()) return nullptr;
  // Gives null for an array member or a scalar of another kind; a non-null pointer refers into
  // `object`.
  const auto* scalar = std::get_if<JsonScalar>(&it->second);
  return scalar ? std::get_if<std::string>(scalar) : nullptr;
}

std::optional<double> json_number(const JsonObject& object, std::string_view name) {
  const auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  const auto* scalar = std::get_if<JsonScalar>(&it->second);
  const double* n = scalar ? std::get_if<double>(scalar) : nullptr;
  if (!n) return std::nullopt;
  return *n;
}

// An empty array gives an empty vector, not nothing; any item that is not a string gives nothing.
std::optional<std::vector<std::string>> json_strings(const JsonObject& object,
                                                     std::string_view name) {
  const auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  const auto* items = std::get_if<std::vector<JsonScalar>>(&it->second);
  if (!items) return std::nullopt;
  std::vector<std::string> out;
  for (const JsonScalar& item : *items) {
    const auto* s = std::get_if<std::string>(&item);
    if (!s) return std::nullopt;
    out.push_back(*s);
  }
  return out;
}

std::string json_quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    // '<' escaped too, so that no text can close a script element of a page it is put into.
    if (c < 0x20 || c == 0x7f || c == '<' || c >= 0x80) {
      if (c >= 0x80) {
        // A valid UTF-8 sequence passes as it is; a stray byte becomes U+FFFD.
        std::size_t n = (c & 0xe0) == 0xc0   ? 2
                        : (c & 0xf0) == 0xe0 ? 3
                        : (c & 0xf8) == 0xf0 ? 4
                                             : 0;
        // The lead byte gives the length, and each following byte must be a continuation byte. A
        // sequence that fits is copied whole, and i moves to its last byte because the loop's ++i
        // steps past it. A stray byte is replaced on its own, and the next byte is judged afresh.
        bool ok = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; ++k)
          ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (ok) {
          out.append(text.substr(i, n));
          i += n - 1;
        } else {
          out += "\\ufffd";
        }
        continue;
      }
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
      continue;
    }
    out += static_cast<char>(c);
  }
  return out + "\"";
}

}  // namespace fd
