#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "classroom/guarded_server.h"
#include "classroom/room_file.h"

class QWebSocket;

namespace fd {

// The instructor's own program in the room: it serves the instructor's page on the loopback,
// with a token of its own, and joins the room's simulators, each with that simulator's token.
// Every simulator's stream comes to the page through it, and the page's commands go out
// through it, to one simulator or to the whole room; the page and its server are one origin.
//   GET  /?token=…                     the page
//   GET  /api/v1/room                  the simulators: name, address, joined or not
//   POST /api/v1/room/add              {"name","address","token"}: one more simulator
//   POST /api/v1/room/command          {"to":[0,2] or "all","line":"pause"}: sent on; each
//                                      answer comes back on the stream
//   WS   /api/v1/room/stream           {"type":"sim","sim":N,"data":…} and
//                                      {"type":"answer","sim":N,"status":…,"body":…}
class RoomHub final : public QObject, public ServerRoutes {
 public:
  explicit RoomHub(QObject* parent = nullptr);
  ~RoomHub() override;

  void add(const RoomSimulator& simulator);

  HttpReply answer(const HttpHead& head, const QByteArray& body) override;
  bool streams_at(const std::string& path) const override;
  void stream_opened(StreamSocket* socket) override;

  // What the hub asks each simulator for, at 5 a second.
  static constexpr int kRate = 5;
  // What a page may have waiting to be sent before it counts as gone.
  static constexpr qint64 kMostUnsent = 8 << 20;

 private:
  struct Joined;
  void join(Joined& simulator);
  void to_pages(const QString& message);
  QString room_json() const;
  void send_command(int index, const std::string& line);

  std::vector<std::unique_ptr<Joined>> room_;
  std::vector<StreamSocket*> pages_;
  QNetworkAccessManager network_;
  QTimer rejoin_;
};

// `flightdeck --classroom FILE`: the hub over the room file, listening at `where` ([ADDR:]PORT,
// the loopback and any free port when empty) with the token in `token_file`, or a new one. It
// prints the page's URL and runs until it is stopped; returns the program's status.
int run_room_hub(int argc, char** argv, const std::string& room_path, const std::string& where,
                 const std::string& token_file);

}  // namespace fd
