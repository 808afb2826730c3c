#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <functional>
#include <string>

namespace fd {

// One WebSocket a page or the hub follows a stream on, over a connection the guarded server
// has checked and answered with its handshake. Text messages only, each at most `max_message`
// bytes; a larger one, a binary one or a broken frame closes it. Deleted when it closes.
class StreamSocket final : public QObject {
 public:
  StreamSocket(QTcpSocket* socket, qint64 max_message, std::string path, std::string query_token);
  ~StreamSocket() override;

  void send_text(const std::string& text);
  // What is written and not yet taken by the client.
  qint64 unsent() const { return socket_->bytesToWrite(); }
  void close(std::uint16_t code = 1000);
  const std::string& path() const { return path_; }

  std::function<void(const std::string& text)> heard;
  // Told once, as it goes.
  std::function<void()> closed;

 private:
  void read();

  QTcpSocket* socket_;
  qint64 max_message_;
  std::string path_;
  std::string buffer_;
  std::string message_;  // fragments so far
  bool closing_ = false;
};

}  // namespace fd
