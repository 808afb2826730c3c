/*
 * Runs the instructor's hub. It keeps one outgoing WebSocket to each simulator in the room and
 * relays each simulator's stream to every page connected on the hub's own stream. It also forwards
 * the page's commands as HTTP posts to the chosen simulators. Each Joined entry holds a simulator,
 * its current socket and whether that socket is connected. join opens the socket; its disconnected
 * handler clears it, and the rejoin timer then tries again every two seconds. Any change in who is
 * joined goes to the pages as the room message. Pages name simulators by index in room_, which
 * only grows, so an index stays valid.
 */
#include "classroom/room_hub.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>
#include <iostream>

#include "classroom/access_token.h"
#include "classroom/json_text.h"
#include "core/user_file.h"

namespace fd {

namespace {
// How often a simulator that could not be reached is tried again.
constexpr int kRejoin_ms = 2000;
// What the page's cards show: the clock, the mode letters, the altitude, speed and heading,
// and the place on the map for the track.
const char* const kFollowed =
    R"({"names":["time","altitude","speed","course","distance_right","distance_up",)"
    R"("heading_letter","altitude_letter","vertical_speed_letter","approach_letter",)"
    R"("autothrottle_letter","bank"],"rate":5})";

HttpReply json_reply(const QByteArray& body, int status = 200) {
  return {.status = status, .body = body};
}
HttpReply error_reply(int status, const std::string& reason) {
  return {.status = status, .body = error_json(reason)};
}
}  // namespace

// Held through unique_ptr so its address stays fixed as room_ grows; the socket handlers capture
// it by reference.
struct RoomHub::Joined {
  RoomSimulator simulator;
  // Null while no attempt is open; `joined` is true only between the socket's connected and
  // disconnected signals.
  QWebSocket* socket = nullptr;
  bool joined = false;
};

RoomHub::RoomHub(QObject* parent) : QObject(parent) {
  // Only entries with no socket are tried. One whose attempt is still under way keeps its socket
  // and is left alone until its disconnected handler clears it.
  connect(&rejoin_, &QTimer::timeout, this, [this] {
    for (auto& s : room_)
      if (!s->joined && s->socket == nullptr) join(*s);
  });
  rejoin_.start(kRejoin_ms);
}

RoomHub::~RoomHub() {
  // The sockets are children of the hub and outlive room_ during destruction. Cutting their
  // signals keeps their handlers, which reach into room_'s entries, from running after those are
  // gone.
  for (auto& s : room_)
    if (s->socket) s->socket->disconnect(this);
}

void RoomHub::add(const RoomSimulator& simulator) {
  room_.push_back(std::make_unique<Joined>(Joined{.simulator = simulator}));
  // The room message goes out after join, so pages see the new simulator at once, listed as not
  // yet joined.
  join(*room_.back());
  to_pages(room_json());
}

void RoomHub::join(Joined& s) {
  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  s.socket = socket;
  // Taken once here; it stays right because entries are never removed or reordered.
  const int index = static_cast<int>(
      std::find_if(room_.begin(), room_.end(), [&](const auto& j) { return j.get() == &s; }) -
      room_.begin());
  // Once connected, the simulator is asked for the followed names at 5 a second, and the pages
  // learn it has joined.
  connect(socket, &QWebSocket::connected, this, [this, socket, &s] {
    s.joined = true;
    socket->sendTextMessage(QString::fromLatin1(kFollowed));
    to_pages(room_json());
  });
  // The simulator's text is wrapped, not parsed: for index 2 it goes out as
  // {"type":"sim","sim":2,"data":…} with the text as it came.
  connect(socket, &QWebSocket::textMessageReceived, this, [this, index](const QString& text) {
    to_pages(QStringLiteral("{\"type\":\"sim\",\"sim\":%1,\"data\":%2}").arg(index).arg(text));
  });
  // deleteLater because the socket is the one emitting; the null socket lets the rejoin timer try
  // again.
  connect(socket, &QWebSocket::disconnected, this, [this, socket, &s] {
    s.joined = false;
    s.socket = nullptr;
    socket->deleteLater();
    to_pages(room_json());
  });
  // A handshake refused or a simulator not there ends the socket; it is tried again later.
  connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [socket](QAbstractSocket::SocketError) {
            if (socket->state() != QAbstractSocket::UnconnectedState) socket->abort();
          });
  QNetworkRequest request(
      QUrl(QString::fromStdString("ws://" + s.simulator.address + "/api/v1/stream")));
  // The stream is opened with this simulator's own token, not the hub's.
  request.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + s.simulator.token));
  socket->open(request);
}

// Each simulator's "sim" number is its position in room_, the same number sim messages and
// commands use.
QString RoomHub::room_json() const {
  std::string out = "{\"type\":\"room\",\"room\":[";
  for (std::size_t i = 0; i < room_.size(); ++i) {
    const Joined& s = *room_[i];
    if (i > 0) out += ",";
    out += "{\"sim\":" + std::to_string(i) + ",\"name\":" + json_quoted(s.simulator.name) +
           ",\"address\":" + json_quoted(s.simulator.address) +
           ",\"joined\":" + (s.joined ? "true" : "false") + "}";
  }
  return QString::fromStdString(out + "]}");
}

// Converted once for all pages. A page with more than kMostUnsent (8 MiB) waiting is closed with
// 1008 instead of sent to. It stays in pages_ until it is destroyed, and a repeated close on it
// does nothing.
void RoomHub::to_pages(const QString& message) {
  const std::string text = message.toStdString();
  for (StreamSocket* page : pages_) {
    // A page that does not keep up is let go rather than fed without end.
    if (page->unsent() > kMostUnsent)
      page->close(1008);
    else
      page->send_text(text);
  }
}

bool RoomHub::streams_at(const std::string& path) const { return path == "/api/v1/room/stream"; }

// The destroyed connection drops the page from pages_ so no pointer to a deleted socket is kept.
// The new page gets the room list at once rather than waiting for the next change.
void RoomHub::stream_opened(StreamSocket* socket) {
  pages_.push_back(socket);
  connect(socket, &QObject::destroyed, this, [this, socket] { std::erase(pages_, socket); });
  socket->send_text(room_json().toStdString());
}

// The index must lie within room_; answer checks it first. The post goes out whether or not the
// simulator is joined.
void RoomHub::send_command(int index, const std::string& line) {
  const Joined& s = *room_[static_cast<std::size_t>(index)];
  QNetworkRequest request(
      QUrl(QString::fromStdString("http://" + s.simulator.address + "/api/v1/command")));
  request.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + s.simulator.token));
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  QNetworkReply* reply =
      network_.post(request, QByteArray::fromStdString("{\"line\":" + json_quoted(line) + "}"));
  connect(reply, &QNetworkReply::finished, this, [this, reply, index] {
    reply->deleteLater();
    // A reply that never reached HTTP has no status, which reads as 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // At most 64 KiB is read. A body that is not a JSON object, including an empty one or one cut
    // off by that limit, is replaced by error_json of the reply's error text, so the page is not
    // handed raw text as "body".
    QByteArray body = reply->read(64 * 1024);
    std::string error;
    if (!read_json_object(body.toStdString(), error))
      body = error_json(reply->errorString().toStdString());
    to_pages(QStringLiteral("{\"type\":\"answer\",\"sim\":%1,\"status\":%2,\"body\":%3}")
                 .arg(index)
                 .arg(status)
                 .arg(QString::fromUtf8(body)));
  });
}

// The page and the room list answer GET only, and everything else must be POST. A wrong method
// outside /api/ gets 404, not 405.
HttpReply RoomHub::answer(const HttpHead& head, const QByteArray& body) {
  if (head.path == "/" || head.path == "/index.html") {
    if (head.method != "GET") return error_reply(405, "use GET");
    QFile page(QStringLiteral(":/flightdeck/classroom.html"));
    if (!page.open(QIODevice::ReadOnly)) return error_reply(500, "the page is missing");
    return {
        .status = 200, .type = "text/html; charset=utf-8", .body = page.readAll(), .page = true};
  }
  if (head.path == "/api/v1/room") {
    if (head.method != "GET") return error_reply(405, "use GET");
    return json_reply(room_json().toUtf8());
  }
  if (head.method != "POST")
    return error_reply(head.path.starts_with("/api/") ? 405 : 404, "use POST");
  std::string error;
  // The body is parsed once before the path is matched, and each route that needs it checks
  // `message` itself.
  const auto message = read_json_object(body.toStdString(), error);
  if (head.path == "/api/v1/room/add") {
    if (!message) return error_reply(400, "not a JSON object: " + error);
    const std::string* name = json_string(*message, "name");
    const std::string* address = json_string(*message, "address");
    const std::string* token = json_string(*message, "token");
    if (!name || !address || !token) return error_reply(400, "name, address and token are strings");
    // Fullness is checked first, so a full room answers 409 even for a malformed simulator.
    if (room_.size() >= kMostInRoom) return error_reply(409, "the room is full");
    auto simulator = room_simulator(*name, *address, *token, error);
    if (!simulator) return error_reply(400, error);
    add(*simulator);
    return json_reply("{\"ok\":true}");
  }
  if (head.path == "/api/v1/room/command") {
    if (!message) return error_reply(400, "not a JSON object: " + error);
    const std::string* line = json_string(*message, "line");
    if (!line) return error_reply(400, "\"line\" must be a string");
    std::vector<int> to;
    const std::string* all = json_string(*message, "to");
    // "to" as the string "all" picks every index; anything else must be an array of numbers.
    if (all && *all == "all") {
      for (std::size_t i = 0; i < room_.size(); ++i) to.push_back(static_cast<int>(i));
    } else {
      const auto it = message->find("to");
      const auto* items =
          it == message->end() ? nullptr : std::get_if<std::vector<JsonScalar>>(&it->second);
      if (!items) return error_reply(400, "\"to\" is \"all\" or a list of simulators");
      for (const JsonScalar& item : *items) {
        const double* n = std::get_if<double>(&item);
        // Each item must be a whole index within the room. 1.5, -1 or room_.size() is refused, and
        // one bad item sends nothing at all. Duplicates such as [1,1] are kept, and the command
        // goes twice.
        if (!n || *n < 0 || *n >= static_cast<double>(room_.size()) || *n != static_cast<int>(*n))
          return error_reply(400, "no such simulator in the room");
        to.push_back(static_cast<int>(*n));
      }
    }
    for (const int i : to) send_command(i, *line);
    // "sent" counts posts, duplicates included, not answers.
    return json_reply(QByteArray("{\"sent\":") + QByteArray::number(to.size()) + "}");
  }
  return error_reply(404, "nothing at " + head.path);
}

int run_room_hub(int argc, char** argv, const std::string& room_path, const std::string& where,
                 const std::string& token_file) {
  // Read up to 64 KiB.
  const FileText room_text = read_regular_file(room_path, 64 * 1024, "a room file");
  if (!room_text.reason.empty()) {
    std::cerr << "flightdeck: cannot read " << room_path << ": " << room_text.reason << "\n";
    return 2;
  }
  std::string error;
  const std::vector<RoomSimulator> room = read_room(room_text.text, error);
  if (!error.empty()) {
    std::cerr << "flightdeck: " << room_path << ": " << error << "\n";
    return 2;
  }
  // An empty `where` reads as "0": the loopback and any free port.
  const auto address = read_listen_address(where.empty() ? "0" : where, error);
  if (!address) {
    std::cerr << "flightdeck: --serve " << error << "\n";
    return 2;
  }
  // With no token file a new token is made. An empty token from the file means reading it failed,
  // with `error` set.
  std::string token = token_file.empty() ? new_access_token() : read_token_file(token_file, error);
  if (token.empty()) {
    std::cerr << "flightdeck: the token file " << token_file << ": " << error << "\n";
    return 2;
  }
  // Qt sees only argv[0], so flightdeck's own flags are not read as Qt options.
  int qt_argc = 1;
  (void)argc;
  QCoreApplication app(qt_argc, argv);
  RoomHub hub;
  // The simulators' sockets are opened here but connect only once exec runs the event loop.
  for (const RoomSimulator& s : room) hub.add(s);
  GuardedServer server(std::move(token), hub);
  QString why;
  // QHostAddress takes numeric addresses only, so "localhost" is turned into the loopback by hand.
  const QString host = address->address == "localhost" ? QStringLiteral("127.0.0.1")
                                                       : QString::fromStdString(address->address);
  if (!server.start(QHostAddress(host), static_cast<quint16>(address->port), why)) {
    std::cerr << "flightdeck: cannot listen at " << (where.empty() ? "0" : where) << ": "
              << why.toStdString() << "\n";
    return 2;
  }
  std::cout << "flightdeck: the classroom's page is at " << server.base_url().toStdString()
            << "?token=" << server.token() << std::endl;
  return app.exec();
}

}  // namespace fd
