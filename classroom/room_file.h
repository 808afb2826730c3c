#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

// Where a server listens: `PORT`, `ADDR:PORT` or `[IPv6]:PORT`; the loopback when no address
// is given. Port 0 takes any free port.
struct ListenAddress {
  std::string address = "127.0.0.1";
  int port = 0;
};
// Nothing, with `error` set, for a malformed one.
std::optional<ListenAddress> read_listen_address(std::string_view text, std::string& error);

// One student's simulator in the room: a name for its card, where its server listens and its
// token.
struct RoomSimulator {
  std::string name;
  std::string address;  // "127.0.0.1:8001", without a scheme
  std::string token;
};

// The room file: one simulator a line, `NAME ADDRESS TOKEN` (the address as `HOST:PORT`, with or
// without `http://`); blank lines and lines starting with '#' are skipped. At most kMostInRoom.
inline constexpr std::size_t kMostInRoom = 64;
std::vector<RoomSimulator> read_room(std::string_view text, std::string& error);
// One simulator as a page types it in; nothing with `error` set for a malformed one.
std::optional<RoomSimulator> room_simulator(std::string name, std::string_view address,
                                            std::string token, std::string& error);

}  // namespace fd
