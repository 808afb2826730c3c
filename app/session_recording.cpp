/*
 * Records the session through a SessionRecorder. When no start is given, it first saves the flight
 * in progress beside the script. Start and stop both return why they failed, and an empty string
 * when they succeeded.
 */
#include "app/session_recording.h"

#include <filesystem>
#include <system_error>

#include "flightdeck_version.h"
#include "flights/flight_file.h"

namespace fd {

namespace {
// Where the flight a recording starts from is kept: beside the script, named after it.
std::string start_flight_path(const std::string& script) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(script, ec);
  if (ec) path = script;
  // stem drops only the last extension: /x/play.fds becomes /x/play.start.flight.
  return (path.parent_path() / (path.stem().native() + ".start.flight")).native();
}
}  // namespace

SessionRecording::SessionRecording(Sim& sim) : sim_(sim) {}

SessionRecording::~SessionRecording() = default;

std::string SessionRecording::start(const std::string& native,
                                    std::optional<RecordingStart> start) {
  if (!start) {
    const std::string flight = start_flight_path(native);
    if (std::string error = save_flight(sim_, flight); !error.empty()) return error;
    start = RecordingStart{.kind = RecordingStart::Kind::flight,
                           .path = flight,
                           .how = "the flight in progress at " +
                                  std::to_string(sim_.p.timers.now()) + " ms, saved to " + flight};
  }
  auto recorder = std::make_unique<SessionRecorder>(sim_, native, *start, FD_VERSION);
  // A recorder that reports an error is dropped, so recorder_ and path_ stay as they were before
  // this call.
  if (!recorder->error().empty()) return recorder->error();
  recorder_ = std::move(recorder);
  path_ = native;
  return {};
}

void SessionRecording::note(const std::string& comment) {
  if (recorder_) recorder_->note(comment);
}

std::string SessionRecording::stop() {
  if (!recorder_) return {};
  recorder_->stop();
  std::string error = recorder_->error();
  // The recorder is released even when stopping failed, so recording() turns false either way.
  recorder_.reset();
  return error;
}

}  // namespace fd
