#pragma once

#include <memory>
#include <optional>
#include <string>

#include "deck/sim.h"
#include "names/trace.h"

namespace fd {

// The station's trace of the loops: each loop's setpoint, measurement and output, written to a
// CSV file every main tick while flying. What goes wrong comes back as a value, and a trace that
// cannot be written is closed.
class LoopTrace {
 public:
  // A file that could not take the rows: its path, and the system's reason when it gave one.
  struct Failure {
    std::string path;
    std::string reason;
  };

  explicit LoopTrace(Sim& sim);
  ~LoopTrace();

  // Starts the trace into the file at `native` (its bytes); returns why it could not, empty when
  // it started.
  std::string start(const std::string& native);
  // Pushes the rows written so far to the file, for someone who follows it while it grows. Once
  // a row could not be written the trace is closed and says so.
  std::optional<Failure> flush();
  // Writes the rows still held and closes the file; what went wrong, if anything.
  std::optional<Failure> stop();

  bool tracing() const { return trace_ != nullptr; }
  const std::string& path() const { return trace_->path(); }

 private:
  Failure close_failed();

  Sim& sim_;
  std::unique_ptr<Trace> trace_;
};

}  // namespace fd
