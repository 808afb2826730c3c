/*
 * Accepts TCP connections and gives each one a Connection that peeks at its bytes until an HTTP
 * head and body are whole. The server then checks the rate, Host, Origin and token before handing
 * the request to the routes or upgrading it to a WebSocket stream. Each answer or refusal is
 * written, the socket is asked to disconnect, and it is aborted after `kLinger_ms` if still open.
 * Open connections and streams are counted through the `destroyed` signals of sockets and streams,
 * and the request rate through an allowance refilled from an elapsed timer.
 */
#include "classroom/guarded_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "classroom/access_token.h"
#include "classroom/json_text.h"
#include "classroom/websocket_frames.h"

namespace fd {

namespace {
// How long an answered client has to take its answer before the connection is cut.
constexpr int kLinger_ms = 2000;
// Marks the Connection among the socket's children, so a WebSocket upgrade can find and remove it
// without touching the socket's other children.
const QString kConnectionName = QStringLiteral("fd_request");

// Any code not listed gets "Error", and its number still goes into the status line.
QByteArray status_words(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 413:
      return "Content Too Large";
    case 414:
      return "URI Too Long";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Error";
  }
}

// One client's connection, until its request is answered or handed to the WebSocket server.
// It only peeks at what has come, so that a handshake stays whole for the WebSocket server.
class Connection final : public QObject {
 public:
  // As the socket's child, the Connection is deleted with the socket. The deadline starts here, so
  // the timeout counts from the connection's opening. When the socket is destroyed, the server is
  // told to drop its count.
  Connection(QTcpSocket* socket, GuardedServer& server)
      : QObject(socket), socket_(socket), server_(server) {
    setObjectName(kConnectionName);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { too_slow(); });
    deadline_.start(server.limits().request_timeout_ms);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { look(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { socket_->deleteLater(); });
    connect(socket_, &QObject::destroyed, &server, [&server] { server.connection_ended(); });
  }

 private:
  // Runs on every readyRead and peeks at all bytes again each time. Since peeking consumes
  // nothing, the bytes stay in the socket. Once `done_` is set, later reads are ignored.
  void look() {
    if (done_) return;
    // More than a head and the largest body is refused before it is looked at.
    const auto most = static_cast<qint64>(kMaxHeadBytes + server_.limits().body_bytes);
    if (socket_->bytesAvailable() > most) return finish(413, "the request is too large");
    const QByteArray bytes = socket_->peek(socket_->bytesAvailable());
    const HeadReading reading = read_http_head(std::string_view(bytes.constData(), bytes.size()));
    if (reading.state == HeadReading::State::incomplete) {
      // A head still incomplete after `kMaxHeadBytes` can never end within the limit, so it is
      // refused now instead of at the deadline.
      if (static_cast<std::size_t>(bytes.size()) >= kMaxHeadBytes)
        finish(431, "request head too large");
      return;
    }
    if (reading.state == HeadReading::State::refused) return finish(reading.status, reading.reason);
    const HttpHead& head = reading.head;
    if (head.content_length > server_.limits().body_bytes)
      return finish(
          413, "the body is larger than " + std::to_string(server_.limits().body_bytes) + " bytes");
    // For example, a 300-byte head with Content-Length 50 waits for 350 bytes. Bytes beyond that
    // are allowed only for a handshake, whose frames may follow it.
    const auto whole = static_cast<qsizetype>(reading.head_bytes + head.content_length);
    if (bytes.size() < whole) return;  // the body is still coming
    if (bytes.size() > whole && !head.wants_websocket())
      return finish(400, "more bytes than one request");
    done_ = true;
    deadline_.stop();
    // A handshake is checked as every request is, then goes to the WebSocket server whole.
    server_.answer_request(*socket_, reading,
                           bytes.mid(static_cast<qsizetype>(reading.head_bytes),
                                     static_cast<qsizetype>(head.content_length)));
  }

  void too_slow() {
    if (!done_) finish(408, "the request did not come in time");
  }

  // `done_` is set first, so a later timeout or readyRead does nothing after the refusal.
  void finish(int status, const std::string& reason) {
    done_ = true;
    deadline_.stop();
    server_.refuse(*socket_, status, reason);
  }

  QTcpSocket* socket_;
  GuardedServer& server_;
  QTimer deadline_;
  bool done_ = false;
};

// A plain text match, with "[::1]" in the bracketed form a Host header carries.
bool loopback_host(const QString& host) {
  return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
         host == QLatin1String("[::1]");
}
}  // namespace

QByteArray error_json(const std::string& reason) {
  return QByteArray::fromStdString("{\"error\":" + json_quoted(reason) + "}");
}

// Content-Length comes from the body's size. Pages also get the Content-Security-Policy, and
// refusals asking for the token get WWW-Authenticate.
QByteArray http_answer(const HttpReply& reply, bool ask_for_token) {
  QByteArray out =
      "HTTP/1.1 " + QByteArray::number(reply.status) + " " + status_words(reply.status) + "\r\n";
  out += "Content-Type: " + reply.type + "\r\n";
  out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
  out += "Connection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  out += "Referrer-Policy: no-referrer\r\n";
  if (reply.page)
    out +=
        "Content-Security-Policy: default-src 'none'; script-src 'unsafe-inline'; "
        "style-src 'unsafe-inline'; img-src data:; connect-src 'self'; "
        "frame-ancestors 'none'\r\n";
  if (ask_for_token) out += "WWW-Authenticate: Bearer\r\n";
  return out + "\r\n" + reply.body;
}

GuardedServer::GuardedServer(std::string token, ServerRoutes& routes, ServerLimits limits,
                             QObject* parent)
    : QTcpServer(parent), token_(std::move(token)), routes_(routes), limits_(limits) {
  since_.start();
  // The allowance starts full: at the default 200 per second, a burst of 400 is taken at once.
  allowance_ = 2 * limits_.requests_per_second;
}

GuardedServer::~GuardedServer() = default;

bool GuardedServer::start(const QHostAddress& address, quint16 port, QString& error) {
  setMaxPendingConnections(limits_.connections);
  if (!listen(address, port)) {
    error = errorString();
    return false;
  }
  return true;
}

QString GuardedServer::base_url() const {
  const QHostAddress a = serverAddress();
  QString host = a == QHostAddress::Any || a == QHostAddress::AnyIPv4 || a == QHostAddress::AnyIPv6
                     ? QStringLiteral("127.0.0.1")
                     : a.toString();
  if (a.protocol() == QAbstractSocket::IPv6Protocol && host.contains(':')) host = '[' + host + ']';
  return QStringLiteral("http://%1:%2/").arg(host).arg(serverPort());
}

void GuardedServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  ++connections_;
  // `connections_` was already raised for this socket; the `destroyed` handler lowers it again
  // when the socket goes.
  if (connections_ > limits_.connections) {
    // Told why, then gone: the ones already open keep their turn.
    connect(socket, &QObject::destroyed, this, [this] { --connections_; });
    socket->write(http_answer({.status = 503, .body = error_json("too many connections")}));
    socket->disconnectFromHost();
    QTimer::singleShot(kLinger_ms, socket, [socket] { socket->abort(); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    return;
  }
  new Connection(socket, *this);
  // Taken straight back out of the pending queue, so the queue stays empty and
  // `setMaxPendingConnections` never holds connections back.
  addPendingConnection(socket);
  // Nobody takes pending connections from the queue: the Connection has it.
  nextPendingConnection();
}

// Refills by elapsed time times the rate, capped at twice the rate, and each request takes one.
// For example, 10 ms at 200 per second adds 2.
bool GuardedServer::take_request() {
  const qint64 now = since_.elapsed();
  allowance_ = std::min(2 * limits_.requests_per_second,
                        allowance_ + static_cast<double>(now - last_refill_ms_) / 1000.0 *
                                         limits_.requests_per_second);
  last_refill_ms_ = now;
  if (allowance_ < 1) return false;
  allowance_ -= 1;
  return true;
}

// The Host must end in ":PORT", so a Host without the port is refused. On a wildcard address any
// name then passes; otherwise only loopback names or the bound address itself, brackets stripped,
// pass.
bool GuardedServer::host_allowed(const HttpHead& head) const {
  const QString host = QString::fromStdString(head.header("host"));
  const QString port = QStringLiteral(":%1").arg(serverPort());
  if (!host.endsWith(port)) return false;
  const QString name = host.chopped(port.size());
  const QHostAddress bound = serverAddress();
  if (bound == QHostAddress::Any || bound == QHostAddress::AnyIPv4 ||
      bound == QHostAddress::AnyIPv6)
    return true;
  return loopback_host(name) ||
         QHostAddress(name.startsWith('[') ? name.mid(1).chopped(1) : name) == bound;
}

bool GuardedServer::origin_allowed(const HttpHead& head) const {
  // A program (the hub, a test) sends no Origin; a browser always does, and it must be the
  // page's own: this server's.
  if (!head.has_header("origin")) return true;
  return QString::fromStdString(head.header("origin")) ==
         QStringLiteral("http://") + QString::fromStdString(head.header("host"));
}

void GuardedServer::refuse(QTcpSocket& socket, int status, const std::string& reason) {
  socket.write(http_answer({.status = status, .body = error_json(reason)}, status == 401));
  socket.disconnectFromHost();
  QTimer::singleShot(kLinger_ms, &socket, [&socket] { socket.abort(); });
}

void GuardedServer::answer_request(QTcpSocket& socket, const HeadReading& reading,
                                   const QByteArray& body) {
  const HttpHead& head = reading.head;
  // The rate is taken before any other check, so refused requests also spend the allowance.
  if (!take_request()) return refuse(socket, 429, "too many requests; try again in a moment");
  if (!host_allowed(head)) return refuse(socket, 403, "this server does not answer to that Host");
  if (!origin_allowed(head)) return refuse(socket, 403, "requests from another origin are refused");
  if (!same_token(head.token(), token_))
    return refuse(socket, 401, "a valid token is needed (Authorization: Bearer TOKEN or ?token=)");
  if (head.wants_websocket()) {
    if (!routes_.streams_at(head.path)) return refuse(socket, 404, "no stream at " + head.path);
    if (streams_ >= limits_.streams) return refuse(socket, 503, "too many streams");
    const std::string key = head.header("sec-websocket-key");
    // The handshake must give version "13" and a key of exactly 24 characters.
    if (head.header("sec-websocket-version") != "13" || key.size() != 24)
      return refuse(socket, 400, "a WebSocket handshake of version 13 with its key is needed");
    // The connection's watcher goes; the stream takes the connection from here.
    for (QObject* child : socket.children()) {
      if (child->objectName() != kConnectionName) continue;  // the socket's own engine stays
      socket.disconnect(child);
      child->deleteLater();
    }
    // Only the handshake head is consumed; any bytes after it stay for the StreamSocket.
    socket.read(static_cast<qint64>(reading.head_bytes));
    socket.write(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        QByteArray::fromStdString(websocket_accept(key)) + "\r\n\r\n");
    // Lowered again when the stream is destroyed.
    ++streams_;
    auto* stream = new StreamSocket(&socket, limits_.message_bytes, head.path, {});
    connect(stream, &QObject::destroyed, this, [this] { --streams_; });
    routes_.stream_opened(stream);
    return;
  }
  // A plain request gets the routes' reply and the connection is closed, as with a refusal.
  const HttpReply reply = routes_.answer(head, body);
  socket.write(http_answer(reply));
  socket.disconnectFromHost();
  QTimer::singleShot(kLinger_ms, &socket, [&socket] { socket.abort(); });
}

}  // namespace fd
