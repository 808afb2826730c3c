#include "script/session_recorder.h"

#include <cerrno>
#include <cstring>

#include "core/command_options.h"
#include "script/script_writer.h"

namespace fd {

SessionRecorder::SessionRecorder(Sim& sim, const std::string& path, const RecordingStart& start,
                                 std::string_view version)
    : sim_(sim), path_(path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error_ = "cannot record to " + path + ": " + std::strerror(errno);
    return;
  }
  line(comment_line("flightdeck " + std::string(version) + ": a session at the panel, recorded"));
  line(comment_line("started from " + start.how));
  if (start.kind == RecordingStart::Kind::preset)
    line(restart_line(start.preset));
  else if (start.kind == RecordingStart::Kind::flight)
    line(load_line(start.path));
  written_ms_ = sim_.p.timers.now();
  written_events_ = sim_.p.timers.events_run();
  if (!error_.empty()) return;
  sim_.add_observer(this);
}

SessionRecorder::~SessionRecorder() { stop(); }

void SessionRecorder::stop() {
  sim_.remove_observer(this);
  if (!file_) return;
  run_to(sim_.p.timers.now(), sim_.p.timers.events_run());
  line(comment_line("stopped at " + std::to_string(sim_.p.timers.now()) + " ms"));
  std::fclose(file_);
  file_ = nullptr;
}

void SessionRecorder::line(const std::string& text) {
  if (!file_ || !error_.empty()) return;
  if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 || std::fflush(file_) != 0)
    error_ = cannot_write(path_, std::strerror(errno));
}

void SessionRecorder::run_to(std::int64_t at_ms, std::uint64_t events) {
  // The window's clock runs every event due up to where it stands (a step aside), as `run`
  // does; when no time passed and no event ran since the last line, nothing needs saying.
  if (at_ms <= written_ms_ && events == written_events_) return;
  for (const std::string& run : run_lines(at_ms > written_ms_ ? at_ms - written_ms_ : 0)) line(run);
  written_ms_ = at_ms;
  written_events_ = events;
}

void SessionRecorder::operator_input(const Sim& sim, const OperatorInput& input,
                                     std::int64_t at_ms) {
  using Kind = OperatorInput::Kind;
  const Scheduler& timers = sim.p.timers;
  // A step has run its event already; the time before it is brought up first.
  const std::uint64_t before = timers.events_run() - (input.kind == Kind::step ? 1 : 0);
  run_to(at_ms, before);
  line(input_line(input));
  written_ms_ = timers.now();
  written_events_ = timers.events_run();
}

}  // namespace fd
