#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "classroom/instructor_line.h"
#include "deck/values.h"

namespace fd {

// A student's simulator as an instructor reaches it from afar: what it shows, and the commands
// it takes. The window gives one (app/classroom_desk.h); the server only ever goes through it,
// on the window's own thread, between the clock's events, as the window's own inputs come.
class SimulatorDesk {
 public:
  virtual ~SimulatorDesk() = default;
  // A name `print` takes, plain or own; throws ScriptError for one it does not.
  virtual Value value(const std::string& name) = 0;
  virtual std::int64_t now_ms() const = 0;
  // {"time":…,"speed":…,"paused":…,"lesson":…,"checks":[…],"conditions":…,"tuned":…}
  virtual std::string status_json() = 0;
  // Carries out one command as the window's keys, menu or dialogs would; returns what it
  // printed. Throws ScriptError with the batch tool's words when it cannot be carried out.
  virtual std::string carry_out(const InstructorCommand& command) = 0;
  // How many instructors watch now, for the status line.
  virtual void instructors_watching(int count) = 0;
};

// The simulator's events as they happen (checks passed and failed, a touchdown, failures), each
// a JSON object, numbered from 1; the last kKept are kept for streams that look now and then.
class EventLog {
 public:
  static constexpr std::size_t kKept = 256;
  void add(std::string json);
  long long last() const { return next_ - 1; }
  // Those after `seen`, oldest first.
  std::deque<std::pair<long long, std::string>> after(long long seen) const;

 private:
  std::deque<std::pair<long long, std::string>> kept_;
  long long next_ = 1;
};

}  // namespace fd
