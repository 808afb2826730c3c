#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fd {

// The WebSocket framing (RFC 6455) a server needs for short text messages: frames from a client
// are masked; frames to it are not. Fragments are joined up to a bound.
struct WebSocketFrame {
  enum class State { incomplete, complete, refused };
  State state = State::incomplete;
  bool final = false;
  std::uint8_t opcode = 0;       // 0 continuation, 1 text, 2 binary, 8 close, 9 ping, 10 pong
  std::string payload;           // unmasked
  std::size_t frame_bytes = 0;   // how much of the buffer the frame took
  std::uint16_t close_code = 0;  // why it is refused: 1002 protocol error, 1009 too big
};

// The first frame at the start of `bytes`, a payload of at most `max_payload` bytes.
WebSocketFrame read_websocket_frame(std::string_view bytes, std::size_t max_payload);

// A frame to a client: final, unmasked.
std::string websocket_frame(std::uint8_t opcode, std::string_view payload);

// The handshake's answer key for a client's Sec-WebSocket-Key.
std::string websocket_accept(std::string_view key);

}  // namespace fd
