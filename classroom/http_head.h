#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fd {

// What the classroom's server reads of a request before deciding anything: the request line,
// the headers and the query, within small bounds. It never reads a body; the server takes one
// only once it knows the request may be answered.
struct HttpHead {
  std::string method;                                        // "GET", "POST"
  std::string path;                                          // "/api/v1/values", percent-decoded
  std::vector<std::pair<std::string, std::string>> query;    // decoded, in order
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::size_t content_length = 0;

  // The first header or query value of that name; empty when absent.
  std::string header(std::string_view lower_name) const;
  bool has_header(std::string_view lower_name) const;
  std::string query_value(std::string_view name) const;
  // The token sent with the request: `Authorization: Bearer TOKEN`, or `?token=` in the URL.
  std::string token() const;
  // An upgrade to a WebSocket.
  bool wants_websocket() const;
};

// The bounds of a request head.
inline constexpr std::size_t kMaxHeadBytes = 8192;
inline constexpr std::size_t kMaxHeaders = 64;

struct HeadReading {
  enum class State { incomplete, complete, refused };
  State state = State::incomplete;
  HttpHead head;
  std::size_t head_bytes = 0;  // the head's length with its blank line, once complete
  int status = 0;              // the status a refused head is answered with
  std::string reason;
};

// Reads the head at the start of `bytes` (what a client has sent so far). Incomplete until its
// blank line has come; refused (400, 414, 431, 501, 505) when it is malformed or too large.
HeadReading read_http_head(std::string_view bytes);

// "%41b+c" as "Ab c"; nothing for a malformed escape or a NUL.
std::optional<std::string> percent_decoded(std::string_view text, bool plus_is_space);

}  // namespace fd
