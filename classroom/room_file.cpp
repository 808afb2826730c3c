/*
 * Parses where the hub listens and each simulator in the room, and checks every field byte by byte
 * before it goes into a URL or a request header. read_room splits the room file into lines and
 * words and passes each NAME ADDRESS TOKEN to room_simulator. The page's add request goes through
 * that same check, so a file line and a typed-in simulator meet one rule. Each function returns
 * nothing and sets `error` at the first bad field; read_room stops at the first bad line and names
 * its number.
 */
#include "classroom/room_file.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace fd {

namespace {
// Letters, digits, '.', '-', ':' and brackets, enough for host names, IPv4 and bracketed IPv6.
bool host_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == ':' || c == '[' || c == ']';
}
bool token_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}
}  // namespace

// The last ':' splits host from port, so "[::1]:8000" gives host "[::1]" and port "8000". With no
// colon the whole text is the port and the address keeps its loopback default.
std::optional<ListenAddress> read_listen_address(std::string_view text, std::string& error) {
  ListenAddress where;
  std::string_view port = text;
  const std::size_t colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    std::string_view host = text.substr(0, colon);
    port = text.substr(colon + 1);
    // Only one pair of brackets is stripped; any bracket left over, as in "[[::1]]", is refused by
    // the find_first_of below.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
      host = host.substr(1, host.size() - 2);
    if (host.empty() || !std::ranges::all_of(host, host_byte) ||
        host.find_first_of("[]") != std::string_view::npos) {
      error = "wants [ADDRESS:]PORT, as 8000 or 127.0.0.1:8000";
      return std::nullopt;
    }
    where.address = std::string(host);
  }
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), where.port);
  if (port.empty() || ec != std::errc{} || end != port.data() + port.size() || where.port < 0 ||
      where.port > 65535) {
    error = "wants [ADDRESS:]PORT with a port from 0 to 65535";
    return std::nullopt;
  }
  return where;
}

std::optional<RoomSimulator> room_simulator(std::string name, std::string_view address,
                                            std::string token, std::string& error) {
  if (address.starts_with("http://")) address.remove_prefix(7);
  if (!address.empty() && address.back() == '/') address.remove_suffix(1);
  const std::size_t colon = address.rfind(':');
  int port = 0;
  const std::string_view port_text =
      colon == std::string_view::npos ? std::string_view() : address.substr(colon + 1);
  const auto [end, ec] =
      std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // A leading colon (":8001") leaves no host and no colon leaves no port. Port 0 is refused here,
  // though a listen address may take it, because this must name a port a simulator already listens
  // on.
  if (colon == 0 || colon == std::string_view::npos || ec != std::errc{} ||
      end != port_text.data() + port_text.size() || port < 1 || port > 65535 ||
      !std::ranges::all_of(address, host_byte)) {
    error = "an address is HOST:PORT, not " + std::string(address.substr(0, 80));
    return std::nullopt;
  }
  // Keeps the token to bytes that go into the "Bearer" header as they are.
  if (token.size() < 16 || token.size() > 256 || !std::ranges::all_of(token, token_byte)) {
    error = "a token is 16 to 256 letters, digits, '-', '_' or '.'";
    return std::nullopt;
  }
  // Bytes below 0x20 are refused; bytes from 0x80 up pass, so UTF-8 names are accepted.
  if (name.empty() || name.size() > 64 ||
      !std::ranges::all_of(name, [](char c) { return static_cast<unsigned char>(c) >= 0x20; })) {
    error = "a name is 1 to 64 printable bytes";
    return std::nullopt;
  }
  return RoomSimulator{std::move(name), std::string(address), std::move(token)};
}

std::vector<RoomSimulator> read_room(std::string_view text, std::string& error) {
  std::vector<RoomSimulator> room;
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // A trailing '\r' is dropped, so a file with CRLF endings reads the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string name, address, token, extra;
    // A blank line, a line of spaces, or one whose first word starts with '#' is skipped. The
    // count still goes up, so later errors name the right line.
    if (!(words >> name) || name.front() == '#') continue;
    // A missing address or token stays empty, and room_simulator refuses it.
    words >> address >> token;
    if (words >> extra) {
      error = "line " + std::to_string(number) + ": NAME ADDRESS TOKEN, and nothing more";
      return {};
    }
    std::string why;
    auto simulator = room_simulator(name, address, token, why);
    if (!simulator) {
      error = "line " + std::to_string(number) + ": " + why;
      return {};
    }
    // The limit is checked after the line itself, so a malformed 65th line reports its own fault
    // first.
    if (room.size() == kMostInRoom) {
      error = "at most " + std::to_string(kMostInRoom) + " simulators in a room";
      return {};
    }
    room.push_back(std::move(*simulator));
  }
  return room;
}

}  // namespace fd
