/*
 * Splits the head of an HTTP request into its request line, query and headers, and refuses
 * anything malformed or beyond fixed bounds before any body is read. read_http_head first waits
 * for the blank line that ends the head. It then checks the request line, percent-decodes the path
 * and each query pair, and stores header names in lower case. Last it settles Transfer-Encoding
 * and Content-Length. Each check returns a refused reading at once, so a head is complete only
 * when every step passes. The accessors of HttpHead search the stored vectors in order, so when a
 * name repeats, the first one wins.
 */
#include "classroom/http_head.h"

#include <algorithm>
#include <charconv>

namespace fd {

namespace {
constexpr std::size_t kMaxTargetBytes = 2048;

// Value of one hex digit in either case, or -1, which percent_decoded takes as a malformed escape.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Lower-cases ASCII only; bytes outside A–Z, including those above 127, are copied unchanged.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Method and header names must consist only of these characters, so a blank before a header's
// colon makes the name malformed.
bool token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Visible ASCII, blanks and bytes above 127, as a header's value may hold.
bool value_bytes(std::string_view text) {
  // Rejects NUL, CR, LF, DEL and every other control byte except tab.
  return std::ranges::all_of(text, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == '\t' || (u >= 0x20 && u != 0x7f);
  });
}

HeadReading refused(int status, std::string reason) {
  HeadReading r;
  r.state = HeadReading::State::refused;
  r.status = status;
  r.reason = std::move(reason);
  return r;
}

bool contains_word(std::string_view list, std::string_view word) {
  // A comma-separated list of tokens, compared without case.
  std::size_t start = 0;
  // Uses <= so that an empty list and the segment after a final comma are still compared. Example:
  // for "keep-alive, Upgrade" and "upgrade", the first segment is "keep-alive"; then start is 11,
  // find gives npos, end clamps to 19, and " Upgrade" trims and lowers to "upgrade".
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (lower(trimmed(list.substr(start, end - start))) == word) return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

// Decodes %XX escapes in one pass and, when asked, '+' as a blank; "a%2Fb" becomes "a/b".
std::optional<std::string> percent_decoded(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // A '%' needs two bytes after it: "%4" at the end (i = 0, size 2) fails here, while "%41"
      // (size 3) passes.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hex_digit(text[i + 1]);
      const int low = hex_digit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plus_is_space) {
      c = ' ';
    }
    // Checked after decoding, so both a literal NUL and "%00" are refused.
    if (c == '\0') return std::nullopt;
    out += c;
  }
  return out;
}

std::string HttpHead::header(std::string_view lower_name) const {
  for (const auto& [name, value] : headers)
    if (name == lower_name) return value;
  return {};
}

bool HttpHead::has_header(std::string_view lower_name) const {
  return std::ranges::any_of(headers, [&](const auto& h) { return h.first == lower_name; });
}

std::string HttpHead::query_value(std::string_view name) const {
  for (const auto& [key, value] : query)
    if (key == name) return value;
  return {};
}

std::string HttpHead::token() const {
  const std::string authorization = header("authorization");
  // The scheme is compared without case, and the header must be longer than "Bearer "; otherwise
  // the `token` query value is used, which is empty when absent.
  if (authorization.size() > 7 && lower(authorization.substr(0, 7)) == "bearer ")
    return std::string(trimmed(std::string_view(authorization).substr(7)));
  return query_value("token");
}

bool HttpHead::wants_websocket() const {
  return method == "GET" && contains_word(header("upgrade"), "websocket") &&
         contains_word(header("connection"), "upgrade");
}

HeadReading read_http_head(std::string_view bytes) {
  // The head ends at its first blank line; bytes after it are not read here, and head_bytes tells
  // where they start.
  const std::size_t end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    if (bytes.size() > kMaxHeadBytes) return refused(431, "request head too large");
    // A request line that is already too long is refused before its head ends.
    const std::size_t line_end = bytes.find("\r\n");
    // With no blank line and not even a first CRLF, more than 2080 bytes means the request line is
    // already too long, so the request is refused before the rest arrives.
    if (line_end == std::string_view::npos && bytes.size() > kMaxTargetBytes + 32)
      return refused(414, "request target too long");
    return {};
  }
  if (end + 4 > kMaxHeadBytes) return refused(431, "request head too large");
  HeadReading reading;
  reading.head_bytes = end + 4;
  HttpHead& head = reading.head;
  // Keeps the CRLF of the last header line, so every line in `rest`, the request line included,
  // ends with one and the finds below always find it.
  std::string_view rest = bytes.substr(0, end + 2);

  const std::size_t line_end = rest.find("\r\n");
  const std::string_view request_line = rest.substr(0, line_end);
  rest.remove_prefix(line_end + 2);
  const std::size_t first_space = request_line.find(' ');
  const std::size_t last_space = request_line.rfind(' ');
  // The target lies between the first and last blank, so a line with a single blank, such as "GET
  // /", has no version and is refused.
  if (first_space == std::string_view::npos || first_space == last_space)
    return refused(400, "malformed request line");
  const std::string_view method = request_line.substr(0, first_space);
  const std::string_view target =
      request_line.substr(first_space + 1, last_space - first_space - 1);
  const std::string_view version = request_line.substr(last_space + 1);
  if (method.empty() || !std::ranges::all_of(method, token_char))
    return refused(400, "malformed method");
  if (version != "HTTP/1.1" && version != "HTTP/1.0")
    return refused(505, "HTTP version not supported");
  if (target.size() > kMaxTargetBytes) return refused(414, "request target too long");
  // A blank inside the target, as in "GET /a b HTTP/1.1", is caught here, because the split took
  // everything between the outer blanks.
  if (target.empty() || target.front() != '/' || !value_bytes(target) ||
      target.find(' ') != std::string_view::npos)
    return refused(400, "malformed request target");
  head.method = std::string(method);

  const std::size_t question = target.find('?');
  const auto path = percent_decoded(target.substr(0, question), false);
  if (!path) return refused(400, "malformed request target");
  head.path = *path;
  if (question != std::string_view::npos) {
    std::string_view query = target.substr(question + 1);
    // Each '&'-separated pair is split at its first '='. A pair without '=' gets an empty value,
    // and empty pairs, as in "a&&b", are skipped.
    while (!query.empty()) {
      const std::size_t amp = std::min(query.find('&'), query.size());
      const std::string_view pair = query.substr(0, amp);
      query.remove_prefix(std::min(amp + 1, query.size()));
      if (pair.empty()) continue;
      const std::size_t eq = pair.find('=');
      const auto key = percent_decoded(pair.substr(0, eq), true);
      const auto value = percent_decoded(
          eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
      if (!key || !value) return refused(400, "malformed query");
      if (head.query.size() >= kMaxHeaders) return refused(414, "too many query parameters");
      head.query.emplace_back(*key, *value);
    }
  }

  while (!rest.empty()) {
    const std::size_t eol = rest.find("\r\n");
    const std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol + 2);
    const std::size_t colon = line.find(':');
    // A line with no colon or an empty name is malformed; repeated names are all kept, in order.
    if (colon == std::string_view::npos || colon == 0) return refused(400, "malformed header");
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (!std::ranges::all_of(name, token_char) || !value_bytes(value))
      return refused(400, "malformed header");
    if (head.headers.size() >= kMaxHeaders) return refused(431, "too many headers");
    head.headers.emplace_back(lower(name), std::string(value));
  }

  if (head.has_header("transfer-encoding")) return refused(501, "chunked bodies are not taken");
  int lengths = 0;
  for (const auto& [name, value] : head.headers) {
    if (name != "content-length") continue;
    ++lengths;
    std::size_t length = 0;
    // from_chars into size_t takes only digits, so a sign, an inner blank or a value too large for
    // size_t fails.
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (ec != std::errc{} || ptr != value.data() + value.size() || value.empty())
      return refused(400, "malformed Content-Length");
    head.content_length = length;
  }
  // Two Content-Length headers are refused even when they agree; content_length holds the last one
  // only until this check.
  if (lengths > 1) return refused(400, "more than one Content-Length");
  reading.state = HeadReading::State::complete;
  return reading;
}

}  // namespace fd
