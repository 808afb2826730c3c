#include "script/session_recorder.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/command_options.h"
#include "script/recording_marks.h"
#include "script/script_limits.h"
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
  write_fired();
  run_to(sim_.p.timers.now(), sim_.p.timers.events_run());
  line(comment_line("stopped at " + std::to_string(sim_.p.timers.now()) + " ms"));
  std::fclose(file_);
  file_ = nullptr;
}

void SessionRecorder::note(const std::string& comment) {
  if (!file_) return;
  run_to(sim_.p.timers.now(), sim_.p.timers.events_run());
  line(comment);
}

void SessionRecorder::line(const std::string& text) {
  if (!file_ || !error_.empty()) return;
  // Handlers run by hand before this line are written first, with their count.
  if (fired_) write_fired();
  if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 || std::fflush(file_) != 0)
    error_ = cannot_write(path_, std::strerror(errno));
}

void SessionRecorder::write_fired() {
  if (!fired_) return;
  const Fired fired = std::move(*fired_);
  fired_.reset();
  if (!fired.by.empty()) line(by_line(fired.by));
  line(fire_line(fired.timer, fired.count));
}

void SessionRecorder::run_to(std::int64_t at_ms, std::uint64_t events) {
  // The window's clock runs every event due up to where it stands (a step aside), as `run`
  // does; when no time passed and no event ran since the last line, nothing needs saying.
  if (at_ms <= written_ms_ && events == written_events_) return;
  const Scheduler& timers = sim_.p.timers;
  // Between two events of one instant, where a `when` line acts: a `run` would run them all.
  const bool between = at_ms == timers.now() && events == timers.events_run() &&
                       timers.events_run_now() > 0 && timers.next_due() == at_ms;
  if (!between) {
    for (const std::string& run : run_lines(at_ms > written_ms_ ? at_ms - written_ms_ : 0))
      line(run);
  } else {
    std::uint64_t steps = events - written_events_;
    if (written_ms_ < at_ms) {
      for (const std::string& run : run_lines(at_ms - 1 - written_ms_)) line(run);
      steps = timers.events_run_now();
    }
    if (steps > 0)
      line(command_line(Command::step, steps == 1 ? std::vector<std::string>{}
                                                  : std::vector{std::to_string(steps)}));
  }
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
  if (input.kind == Kind::fire) {
    if (fired_ && fired_->timer == input.n && fired_->by == sim.inputs_by &&
        fired_->count < kMaxRepeats) {
      ++fired_->count;
      return;
    }
    write_fired();
    fired_ = Fired{input.n, 1, sim.inputs_by};
    return;
  }
  if (!sim.inputs_by.empty()) line(by_line(sim.inputs_by));
  line(input_line(input));
  written_ms_ = timers.now();
  written_events_ = timers.events_run();
}

}  // namespace fd
