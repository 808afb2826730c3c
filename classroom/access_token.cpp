/*
 * Makes, compares and reads the classroom access token. A new token is random bytes from
 * `getrandom` written as lowercase hex; the comparison walks the whole expected token instead of
 * stopping at the first difference; a token file is cut to its first line, trimmed, and checked
 * against a length range and a small alphabet.
 */
#include "classroom/access_token.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <stdexcept>

#include "core/user_file.h"

namespace fd {

namespace {
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kShortestToken = 16;
constexpr std::size_t kLongestToken = 256;

bool token_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}
}  // namespace

std::string new_access_token() {
  std::array<unsigned char, kTokenBytes> bytes{};
  std::size_t got = 0;
  // `getrandom` may hand back fewer bytes than asked, so the loop asks again for the rest. An
  // interrupted call is retried, and any other failure throws.
  while (got < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random bytes for the access token");
    }
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char b : bytes) {
    // The high nibble comes first, so the byte 0xa7 gives "a7", and the 32 bytes give 64
    // characters.
    token += kHex[b >> 4];
    token += kHex[b & 0xf];
  }
  return token;
}

bool same_token(std::string_view sent, std::string_view expected) {
  // Every byte of the expected token is looked at whatever was sent; a length that differs
  // spoils the result without ending the loop early.
  unsigned difference = sent.size() == expected.size() ? 0u : 1u;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const unsigned char s = i < sent.size() ? static_cast<unsigned char>(sent[i]) : 0;
    difference |= static_cast<unsigned>(s ^ static_cast<unsigned char>(expected[i]));
  }
  // An empty expected token never matches, not even an empty one sent.
  return difference == 0 && !expected.empty();
}

std::string read_token_file(const std::string& path, std::string& error) {
  const FileText file = read_regular_file(path, 4096, "a token file");
  if (!file.reason.empty()) {
    error = file.reason;
    return {};
  }
  std::string_view text = file.text;
  // With no newline, `find` gives npos and `substr` keeps the whole text.
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Both ends are inclusive, so tokens of exactly 16 or 256 bytes pass.
  bool usable = text.size() >= kShortestToken && text.size() <= kLongestToken;
  for (const char c : text) usable = usable && token_byte(c);
  if (!usable) {
    error = "the token must be 16 to 256 letters, digits, '-', '_' or '.' on the first line";
    return {};
  }
  return std::string(text);
}

}  // namespace fd
