/*
 * Serves a student's simulator to instructors. The HTTP routes read values, the name table and the
 * status from the desk and carry out one instructor line. Each WebSocket at /api/v1/stream gets a
 * Stream that pushes values on a timer. A Stream is a Qt child of its StreamSocket and registers
 * with the routes, which keep the list to count watchers for the desk and to end streams that
 * outlive them. Events come from the shared EventLog: each stream remembers the number of the last
 * event it sent and, on each tick, sends only newer ones.
 */
#include "classroom/simulator_routes.h"

#include <algorithm>
#include <exception>

#include "classroom/json_text.h"
#include "classroom/value_json.h"
#include "deck/script_error.h"

namespace fd {

namespace {
HttpReply json_reply(std::string body, int status = 200) {
  return {.status = status, .body = QByteArray::fromStdString(body)};
}
HttpReply error_reply(int status, const std::string& reason) {
  return {.status = status, .body = error_json(reason)};
}

// Splits on commas and drops empty pieces: "altitude,,bank," gives {"altitude","bank"} and ""
// gives nothing. The loop runs while start <= size, so a last piece without a trailing comma is
// kept.
std::vector<std::string> split_names(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}
}  // namespace

// Names go out in the order asked, repeats included. An unknown name throws out of the loop, so no
// partial text is returned.
std::string values_json(SimulatorDesk& desk, const std::vector<std::string>& names) {
  std::string out = "{\"time\":" + std::to_string(desk.now_ms()) + ",\"values\":{";
  bool first = true;
  for (const std::string& name : names) {
    const Value v = desk.value(name);
    if (!first) out += ",";
    first = false;
    out += json_quoted(name) + ":" + value_json(v);
  }
  return out + "}}";
}

// One instructor's stream: the names it follows at its rate, with the events as they come, and
// the status once a second.
class SimulatorRoutes::Stream final : public QObject {
 public:
  // seen_ starts at the log's last number, so a new stream gets only events after it opened, not
  // the kept backlog. Until its first request, each tick sends the time, the status and events,
  // with no values.
  Stream(StreamSocket* socket, SimulatorRoutes& routes)
      : QObject(socket), socket_(socket), routes_(routes), seen_(routes.events_.last()) {
    socket_->heard = [this](const std::string& text) { heard(text); };
    connect(&timer_, &QTimer::timeout, this, [this] { send(); });
    timer_.start(1000 / rate_);
  }
  // Runs when the socket, its parent, is destroyed or when the routes delete it, and keeps the
  // watcher count right either way.
  ~Stream() override { routes_.stream_closed(this); }

 private:
  // The whole request is checked before any of it replaces the current one: its shape, the name
  // count, the rate and a trial read of every name. A refused request leaves the stream as it was.
  // A rate of 0 or 2.5 is refused; a missing rate keeps the old one.
  void heard(const std::string& text) {
    std::string error;
    const auto message = read_json_object(text, error);
    if (!message) return refuse("not a JSON object: " + error);
    auto names = json_strings(*message, "names");
    const auto rate = json_number(*message, "rate");
    if (!names) return refuse("\"names\" must be an array of names");
    if (names->size() > kMostNames)
      return refuse("at most " + std::to_string(kMostNames) + " names");
    if (rate && (*rate < kSlowest || *rate > kFastest || *rate != static_cast<int>(*rate)))
      return refuse("\"rate\" must be a whole number from 1 to 20");
    try {
      // The text is thrown away; only a ScriptError for an unknown name matters here.
      values_json(routes_.desk_, *names);
    } catch (const ScriptError& e) {
      return refuse(e.what());
    }
    names_ = std::move(*names);
    rate_ = static_cast<int>(rate.value_or(rate_));
    // The period comes from integer division: rate 20 gives 50 ms and rate 3 gives 333 ms. One
    // send goes out at once so the new names show without waiting.
    timer_.start(1000 / rate_);
    send();
  }

  void refuse(const std::string& reason) {
    post("{\"type\":\"error\",\"error\":" + json_quoted(reason) + "}");
  }

  void send() {
    // A reader that does not keep up is let go rather than fed without end.
    if (socket_->unsent() > kMostUnsent) {
      socket_->close(1008);
      return;
    }
    std::string out = "{\"type\":\"values\",";
    try {
      const std::string v = values_json(routes_.desk_, names_);
      // The outer braces of values_json come off so its fields join this object.
      out += v.substr(1, v.size() - 2);  // "time":…,"values":{…}
    } catch (const std::exception& e) {
      // An error message replaces this tick's values; the timer keeps running and tries again next
      // tick.
      return refuse(e.what());
    }
    // The status is added every rate_ ticks, about once a second, the first tick included since
    // ticks_ starts at 0. ticks_ is not reset when the rate changes.
    if (ticks_++ % rate_ == 0) out += ",\"status\":" + routes_.desk_.status_json();
    out += ",\"events\":[";
    bool first = true;
    // seen_ moves to each event sent, so each event goes once per stream. Events pushed out of the
    // kept 256 between ticks are never sent.
    for (const auto& [n, json] : routes_.events_.after(seen_)) {
      if (!first) out += ",";
      first = false;
      out += json;
      seen_ = n;
    }
    post(out + "]}");
  }

  void post(const std::string& text) { socket_->send_text(text); }

  StreamSocket* socket_;
  SimulatorRoutes& routes_;
  std::vector<std::string> names_;
  QTimer timer_;
  long long seen_;
  int rate_ = 5;
  long long ticks_ = 0;
};

SimulatorRoutes::SimulatorRoutes(SimulatorDesk& desk, EventLog& events, QObject* parent)
    : QObject(parent), desk_(desk), events_(events) {}

// Loops over a copy because each delete calls stream_closed, which erases from streams_.
SimulatorRoutes::~SimulatorRoutes() {
  // A stream still open stops reading the desk with the routes.
  for (Stream* s : std::vector<Stream*>(streams_)) delete s;
}

bool SimulatorRoutes::streams_at(const std::string& path) const { return path == "/api/v1/stream"; }

void SimulatorRoutes::stream_opened(StreamSocket* socket) {
  // The Stream is a child of the socket and dies with it; streams_ only tracks it.
  streams_.push_back(new Stream(socket, *this));
  desk_.instructors_watching(static_cast<int>(streams_.size()));
}

void SimulatorRoutes::stream_closed(Stream* stream) {
  std::erase(streams_, stream);
  desk_.instructors_watching(static_cast<int>(streams_.size()));
}

// The method is checked per path; an unknown path gets 404 whatever the method.
HttpReply SimulatorRoutes::answer(const HttpHead& head, const QByteArray& body) {
  const bool get = head.method == "GET";
  if (head.path == "/api/v1/values") return get ? values(head) : error_reply(405, "use GET");
  if (head.path == "/api/v1/names")
    return get ? json_reply(name_table_json()) : error_reply(405, "use GET");
  if (head.path == "/api/v1/status")
    return get ? json_reply(desk_.status_json()) : error_reply(405, "use GET");
  if (head.path == "/api/v1/command")
    return head.method == "POST" ? command(head, body) : error_reply(405, "use POST");
  return error_reply(404, "nothing at " + head.path);
}

HttpReply SimulatorRoutes::values(const HttpHead& head) {
  const std::vector<std::string> names = split_names(head.query_value("names"));
  if (names.empty()) return error_reply(400, "missing names (?names=altitude,bank)");
  if (names.size() > kMostNames)
    return error_reply(400, "at most " + std::to_string(kMostNames) + " names");
  try {
    return json_reply(values_json(desk_, names));
  } catch (const ScriptError& e) {
    return error_reply(400, e.what());
  }
}

// With a JSON content type the line is the "line" string. Otherwise the body is the line, with one
// trailing "\n" or "\r\n" taken off, so "pause\r\n" becomes "pause".
HttpReply SimulatorRoutes::command(const HttpHead& head, const QByteArray& body) {
  std::string line = body.toStdString();
  if (head.header("content-type").starts_with("application/json")) {
    std::string error;
    const auto message = read_json_object(line, error);
    if (!message) return error_reply(400, "not a JSON object: " + error);
    const std::string* text = json_string(*message, "line");
    if (!text) return error_reply(400, "\"line\" must be a string");
    line = *text;
  } else if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  const InstructorReading reading = read_instructor_line(line);
  // A line that does not read as a command is answered with the status and words the reading
  // chose.
  if (!reading.command) return error_reply(reading.status, reading.error);
  try {
    const std::string printed = desk_.carry_out(*reading.command);
    // The time is read after the command, so it shows the clock as the command left it.
    return json_reply("{\"ok\":true,\"time\":" + std::to_string(desk_.now_ms()) +
                      ",\"printed\":" + json_quoted(printed) + "}");
  } catch (const ScriptError& e) {
    return error_reply(400, e.what());
  }
}

}  // namespace fd
