#pragma once

#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

#include "classroom/guarded_server.h"
#include "classroom/simulator_desk.h"

namespace fd {

// The simulator's API for instructors, over its desk:
//   GET  /api/v1/values?names=altitude,bank   {"time":…,"values":{"altitude":…,"bank":…}}
//   GET  /api/v1/names                        the table of names
//   GET  /api/v1/status                       clock, speed, pause, lesson, checks, conditions
//   POST /api/v1/command                      one instructor's line (text, or {"line":"…"})
//   WS   /api/v1/stream                       {"names":[…],"rate":N} in; values and events out
class SimulatorRoutes final : public QObject, public ServerRoutes {
 public:
  SimulatorRoutes(SimulatorDesk& desk, EventLog& events, QObject* parent = nullptr);
  ~SimulatorRoutes() override;

  HttpReply answer(const HttpHead& head, const QByteArray& body) override;
  bool streams_at(const std::string& path) const override;
  void stream_opened(StreamSocket* socket) override;

  // A stream's rate bounds, per second, and how many names it may follow.
  static constexpr int kSlowest = 1;
  static constexpr int kFastest = 20;
  static constexpr std::size_t kMostNames = 64;
  // What a stream may have waiting to be sent before its reader counts as gone.
  static constexpr qint64 kMostUnsent = 1 << 20;

 private:
  class Stream;
  HttpReply values(const HttpHead& head);
  HttpReply command(const HttpHead& head, const QByteArray& body);
  void stream_closed(Stream* stream);

  SimulatorDesk& desk_;
  EventLog& events_;
  std::vector<Stream*> streams_;
};

// {"time":T,"values":{...}} of `names` as the desk reads them; throws ScriptError for an unknown
// name.
std::string values_json(SimulatorDesk& desk, const std::vector<std::string>& names);

}  // namespace fd
