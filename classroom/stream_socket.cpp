/*
 * Speaks WebSocket frames over a TCP socket already past the handshake. read gathers bytes, cuts
 * whole frames off the front of buffer_ and answers pings and close frames. It joins text
 * fragments into one message for `heard`. close sends a close frame once and cuts the connection
 * two seconds later if the client has not closed by then. The StreamSocket is a child of the TCP
 * socket and goes when that is deleted after disconnecting, calling `closed` on the way.
 */
#include "classroom/stream_socket.h"

#include <QTimer>

#include "classroom/websocket_frames.h"

namespace fd {

namespace {
constexpr std::uint8_t kText = 1;
constexpr std::uint8_t kClose = 8;
constexpr std::uint8_t kPing = 9;
constexpr std::uint8_t kPong = 10;
// How long a closing client has to answer before the connection is cut.
constexpr int kCloseWait_ms = 2000;
}  // namespace

StreamSocket::StreamSocket(QTcpSocket* socket, qint64 max_message, std::string path, std::string)
    : QObject(socket), socket_(socket), max_message_(max_message), path_(std::move(path)) {
  connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
  connect(socket_, &QTcpSocket::disconnected, this, [this] { socket_->deleteLater(); });
  // A read on the next turn of the event loop takes bytes already waiting, for which readyRead
  // would not fire again.
  QTimer::singleShot(0, this, [this] { read(); });
}

StreamSocket::~StreamSocket() {
  if (closed) closed();
}

void StreamSocket::send_text(const std::string& text) {
  if (closing_) return;
  const std::string frame = websocket_frame(kText, text);
  socket_->write(frame.data(), static_cast<qint64>(frame.size()));
}

void StreamSocket::close(std::uint16_t code) {
  if (closing_) return;
  closing_ = true;
  // The code goes big-endian in two bytes: 1008 becomes 0x03 0xF0.
  const std::string payload{static_cast<char>(code >> 8), static_cast<char>(code & 0xff)};
  const std::string frame = websocket_frame(kClose, payload);
  socket_->write(frame.data(), static_cast<qint64>(frame.size()));
  socket_->disconnectFromHost();
  // The timer belongs to socket_, so it cannot fire after the TCP socket is deleted.
  QTimer::singleShot(kCloseWait_ms, socket_, [s = socket_] { s->abort(); });
}

void StreamSocket::read() {
  const QByteArray bytes = socket_->readAll();
  buffer_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  while (!closing_) {
    const WebSocketFrame frame =
        read_websocket_frame(buffer_, static_cast<std::size_t>(max_message_));
    if (frame.state == WebSocketFrame::State::incomplete) {
      // Nothing more than one frame's head and the largest message is held.
      if (buffer_.size() > static_cast<std::size_t>(max_message_) + 14) close(1009);
      return;
    }
    if (frame.state == WebSocketFrame::State::refused) return close(frame.close_code);
    // The frame is taken off the buffer before it is acted on, so the next pass starts at the
    // following frame.
    buffer_.erase(0, frame.frame_bytes);
    switch (frame.opcode) {
      case kClose:
        return close(1000);
      case kPing: {
        const std::string pong = websocket_frame(kPong, frame.payload);
        socket_->write(pong.data(), static_cast<qint64>(pong.size()));
        continue;
      }
      case kPong:
        continue;
      case kText:
      case 0:
        // A text starts a message and a continuation goes on with one.
        if ((frame.opcode == kText) != message_.empty()) return close(1002);
        message_ += frame.payload;
        // The limit holds for the whole joined message, not just each frame.
        if (message_.size() > static_cast<std::size_t>(max_message_)) return close(1009);
        if (frame.final) {
          // message_ is cleared after the move so the next message starts empty.
          const std::string text = std::move(message_);
          message_.clear();
          if (heard) heard(text);
        }
        continue;
      default:
        return close(1003);  // binary: the streams speak JSON text
    }
  }
}

}  // namespace fd
