#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <string>
#include <vector>

#include "classroom/http_head.h"
#include "classroom/stream_socket.h"

namespace fd {

// What the server bounds, so that no client can hold it or the flight up.
struct ServerLimits {
  int connections = 64;              // open at once, streams among them
  int streams = 32;                  // WebSocket streams open at once
  std::size_t body_bytes = 16384;    // a request's body
  qint64 message_bytes = 4096;       // a message a stream takes
  int request_timeout_ms = 5000;     // from a connection's opening to its request's last byte
  double requests_per_second = 200;  // refilled; a burst of twice that is taken at once
};

struct HttpReply {
  int status = 200;
  QByteArray type = "application/json";
  QByteArray body;
  bool page = false;  // a page: sent with the rules that keep it to its own origin
};

// What a server answers: its routes, given requests that have passed every check.
class ServerRoutes {
 public:
  virtual ~ServerRoutes() = default;
  virtual HttpReply answer(const HttpHead& head, const QByteArray& body) = 0;
  // Whether `path` is a stream a WebSocket may open.
  virtual bool streams_at(const std::string& path) const = 0;
  // A stream opened and handed over: it lives as long as its connection.
  virtual void stream_opened(StreamSocket* socket) = 0;
};

// An HTTP server for instructors on the loopback (or the address given), guarded as notebook
// servers are: every request and WebSocket handshake carries the token (`Authorization: Bearer`
// or `?token=`), compared in constant time; a browser's `Origin` and the `Host` must be this
// server's own; heads, bodies, messages, connections and the request rate are bounded, and a
// client that has not sent its whole request in time is answered 408 and dropped. One request
// a connection: each answer closes it, so no client holds one open for nothing.
class GuardedServer final : public QTcpServer {
 public:
  GuardedServer(std::string token, ServerRoutes& routes, ServerLimits limits = {},
                QObject* parent = nullptr);
  ~GuardedServer() override;

  // Listens at `address` and `port` (0: any free port); false with `error` set when it cannot.
  bool start(const QHostAddress& address, quint16 port, QString& error);
  // "http://127.0.0.1:PORT/"
  QString base_url() const;
  const std::string& token() const { return token_; }
  // The connections open now (streams among them).
  int connections() const { return connections_; }

  // How a socket's request is dealt with; the connection's object calls back.
  void answer_request(QTcpSocket& socket, const HeadReading& head, const QByteArray& body);
  void refuse(QTcpSocket& socket, int status, const std::string& reason);
  bool take_request();  // false once the rate is spent
  const ServerLimits& limits() const { return limits_; }
  void connection_ended() { --connections_; }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  bool host_allowed(const HttpHead& head) const;
  bool origin_allowed(const HttpHead& head) const;

  std::string token_;
  ServerRoutes& routes_;
  ServerLimits limits_;
  int connections_ = 0;
  int streams_ = 0;
  QElapsedTimer since_;
  double allowance_ = 0;
  qint64 last_refill_ms_ = 0;
};

// The text of an HTTP answer with `Connection: close`, for a reply or a refusal.
QByteArray http_answer(const HttpReply& reply, bool ask_for_token = false);
// {"error":"REASON"}
QByteArray error_json(const std::string& reason);

}  // namespace fd
