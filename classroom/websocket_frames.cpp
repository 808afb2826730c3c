/*
 * Parses masked client frames, builds unmasked server frames and computes the handshake's accept
 * key. read_websocket_frame looks only at the front of a buffer and reports incomplete until a
 * whole frame is there, so a caller keeps appending bytes and drops frame_bytes after each
 * complete frame. websocket_accept hashes the client's key with SHA-1 and encodes the digest in
 * base64, using the two local helpers.
 */
#include "classroom/websocket_frames.h"

#include <array>

namespace fd {

namespace {
// SHA-1 for the handshake's key alone (RFC 3174); nothing secret rests on it.
std::array<std::uint8_t, 20> sha1(std::string_view text) {
  std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string m(text);
  const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
  // Padding: a 1 bit, then zeros until the length is 8 short of a 64-byte block, then the message
  // length in bits, big-endian; e.g. 24 bytes become one 64-byte block.
  m += static_cast<char>(0x80);
  while (m.size() % 64 != 56) m += '\0';
  for (int i = 7; i >= 0; --i) m += static_cast<char>((bits >> (i * 8)) & 0xff);
  const auto rol = [](std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); };
  for (std::size_t chunk = 0; chunk < m.size(); chunk += 64) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i)
      w[i] = static_cast<std::uint32_t>(static_cast<std::uint8_t>(m[chunk + 4 * i])) << 24 |
             static_cast<std::uint32_t>(static_cast<std::uint8_t>(m[chunk + 4 * i + 1])) << 16 |
             static_cast<std::uint32_t>(static_cast<std::uint8_t>(m[chunk + 4 * i + 2])) << 8 |
             static_cast<std::uint32_t>(static_cast<std::uint8_t>(m[chunk + 4 * i + 3]));
    for (int i = 16; i < 80; ++i) w[i] = rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      std::uint32_t f = 0, k = 0;
      if (i < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      const std::uint32_t t = rol(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = rol(b, 30);
      b = a;
      a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  std::array<std::uint8_t, 20> out{};
  for (int i = 0; i < 20; ++i) out[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
  return out;
}

std::string base64(const std::uint8_t* data, std::size_t size) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each three bytes give four letters, and a last group of one or two bytes is padded with '=';
  // e.g. the 20 digest bytes give six full groups and one of two, 28 letters ending in one '='.
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t n = static_cast<std::uint32_t>(data[i]) << 16 |
                            (i + 1 < size ? static_cast<std::uint32_t>(data[i + 1]) << 8 : 0) |
                            (i + 2 < size ? data[i + 2] : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < size ? kAlphabet[n & 63] : '=';
  }
  return out;
}

WebSocketFrame refused(std::uint16_t code) {
  WebSocketFrame f;
  f.state = WebSocketFrame::State::refused;
  f.close_code = code;
  return f;
}
}  // namespace

WebSocketFrame read_websocket_frame(std::string_view bytes, std::size_t max_payload) {
  // Fewer than two bytes cannot hold the header, so the default frame, incomplete, tells the
  // caller to wait for more.
  if (bytes.size() < 2) return {};
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  WebSocketFrame frame;
  frame.final = (byte(0) & 0x80) != 0;
  frame.opcode = byte(0) & 0x0f;
  if ((byte(0) & 0x70) != 0) return refused(1002);  // no extension was agreed
  if ((byte(1) & 0x80) == 0) return refused(1002);  // a client masks every frame
  const bool control = frame.opcode >= 8;
  if ((frame.opcode > 2 && frame.opcode < 8) || frame.opcode > 10) return refused(1002);
  std::uint64_t length = byte(1) & 0x7f;
  std::size_t at = 2;
  if (length == 126) {
    if (bytes.size() < 4) return {};
    length = static_cast<std::uint64_t>(byte(2)) << 8 | byte(3);
    at = 4;
  } else if (length == 127) {
    if (bytes.size() < 10) return {};
    length = 0;
    for (std::size_t i = 2; i < 10; ++i) length = length << 8 | byte(i);
    at = 10;
  }
  // Control frames must be short and unfragmented; this is checked from the header, before the
  // payload has arrived.
  if (control && (length > 125 || !frame.final)) return refused(1002);
  // The size limit is checked from the header alone, so an oversized frame is refused with 1009
  // before its payload is buffered.
  if (length > max_payload) return refused(1009);
  // The whole frame is the header, four mask bytes and the payload; until all of it is there the
  // result is incomplete.
  if (bytes.size() < at + 4 + length) return {};
  const std::size_t mask = at;
  at += 4;
  frame.payload.resize(static_cast<std::size_t>(length));
  // Each payload byte is XORed with the mask byte at its position modulo four.
  for (std::size_t i = 0; i < length; ++i)
    frame.payload[i] = static_cast<char>(byte(at + i) ^ byte(mask + i % 4));
  frame.frame_bytes = at + static_cast<std::size_t>(length);
  frame.state = WebSocketFrame::State::complete;
  return frame;
}

std::string websocket_frame(std::uint8_t opcode, std::string_view payload) {
  std::string out;
  out += static_cast<char>(0x80 | (opcode & 0x0f));
  const std::size_t n = payload.size();
  // The length goes in the second byte up to 125, else 126 and two bytes, else 127 and eight
  // bytes; e.g. 300 bytes give 0x7E 0x01 0x2C, with the mask bit left clear.
  if (n < 126) {
    out += static_cast<char>(n);
  } else if (n <= 0xffff) {
    out += static_cast<char>(126);
    out += static_cast<char>((n >> 8) & 0xff);
    out += static_cast<char>(n & 0xff);
  } else {
    out += static_cast<char>(127);
    for (int i = 7; i >= 0; --i)
      out += static_cast<char>((static_cast<std::uint64_t>(n) >> (8 * i)) & 0xff);
  }
  out.append(payload);
  return out;
}

std::string websocket_accept(std::string_view key) {
  // The accept key is the base64 of the SHA-1 of the client's key with the fixed suffix appended.
  const auto digest = sha1(std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
  return base64(digest.data(), digest.size());
}

}  // namespace fd
