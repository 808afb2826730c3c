#pragma once

#include <memory>
#include <optional>
#include <string>

#include "deck/sim.h"
#include "script/session_recorder.h"

namespace fd {

// The station's recording of the session, as a script of the batch tool: the script being
// written and, when it starts from the flight in progress, that flight saved beside it.
class SessionRecording {
 public:
  explicit SessionRecording(Sim& sim);
  ~SessionRecording();

  // Records the session from now on into the script at `native` (its bytes). Without `start`,
  // the flight in progress is saved beside the script (NAME.start.flight) and the script opens
  // it first. Returns why it could not start, empty when it started.
  std::string start(const std::string& native, std::optional<RecordingStart> start);
  // Writes the time up to now and closes the script; returns why the script could not be
  // written to its end, empty when it was.
  std::string stop();

  bool recording() const { return recorder_ != nullptr; }
  // A comment line where the clock stands, while recording.
  void note(const std::string& comment);
  // The script being written, or last written.
  const std::string& path() const { return path_; }

 private:
  Sim& sim_;
  std::unique_ptr<SessionRecorder> recorder_;
  std::string path_;
};

}  // namespace fd
