#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "deck/input_observer.h"
#include "deck/sim.h"

namespace fd {

// How the recorded flight began, so that the batch tool starts from the same state.
struct RecordingStart {
  enum class Kind {
    launch,  // as the batch tool starts: the window's start-up at time 0
    preset,  // the start-up, then `preset`
    flight,  // the saved flight at `path` (written there now when it is the flight in progress)
  };
  Kind kind = Kind::launch;
  int preset = 0;
  std::string path = {};
  std::string how = {};  // what the header says about it
};

// Writes a session at the panel as a script of the batch tool: a header, then every change to
// the flight as it came, after a `run` of the virtual time since the one before: the operator's
// inputs, and what a played script, a lesson or its `when` lines did (values set, handlers run
// by hand, inputs), each after a comment naming the line that did it (script/recording_marks.h).
// Every line is flushed as it is written, so a crash loses at most the input being written and
// a run of `tick`s not yet counted to its end.
//
// A `run` ends after every event due at its end, as the window's clock does whenever it moves;
// a step, which may run only one of the events due at an instant, is written as `step`. A change
// made between two events of one instant (a `when` line acts after each event) is written after
// a `run` to the millisecond before and a `step` for each event of the instant that ran. So a
// paused session stepped event by event, or a lesson acting inside the clock, replays exactly.
class SessionRecorder final : public InputObserver {
 public:
  // Opens `path` for writing and writes the header; on failure `error()` names the file and
  // the reason and nothing is recorded.
  SessionRecorder(Sim& sim, const std::string& path, const RecordingStart& start,
                  std::string_view version);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

  // Writes a last `run` up to the present time and closes the file; also done on destruction.
  void stop();

  void operator_input(const Sim& sim, const OperatorInput& input, std::int64_t at_ms) override;

  // A comment where the clock stands now (a lesson's beginning or end).
  void note(const std::string& comment);

 private:
  // Handlers run by hand one after another, the clock standing: one line with their count.
  struct Fired {
    int timer = 0;
    std::int64_t count = 0;
    std::string by;
  };
  void line(const std::string& text);
  void write_fired();
  // Brings the script's clock to `at_ms`, where the window's stands.
  void run_to(std::int64_t at_ms, std::uint64_t events_run);

  Sim& sim_;
  std::string path_;
  std::string error_;
  std::FILE* file_ = nullptr;
  std::int64_t written_ms_ = 0;       // where the script's clock stands
  std::uint64_t written_events_ = 0;  // the scheduler's event count there
  std::optional<Fired> fired_;        // not written yet
};

}  // namespace fd
