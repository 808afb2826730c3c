#include "script/session_recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/text_codec.h"
#include "panel/model/control_names.h"

namespace fd {

namespace {
// The longest `run` the batch tool takes on one line; longer spans are split.
constexpr std::int64_t kLongestRun_ms = 1'000'000'000;

// The batch tool reads a relative name from its own working folder, not the window's.
std::string absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.string();
}

// A label array's member as a script names it: the array, then the index.
std::string member(Control array, int n) {
  return std::string(family_of(array).name) + " " + std::to_string(n);
}

std::string input_line(const OperatorInput& in) {
  using Kind = OperatorInput::Kind;
  switch (in.kind) {
    case Kind::click_display_window:
      return "click " + member(Control::DisplayWindow, in.n);
    case Kind::press_caption_label:
      return "press " + member(Control::CaptionLabel, in.n);
    case Kind::release_caption_label:
      return "release " + member(Control::CaptionLabel, in.n);
    case Kind::click_caption_label:
      return "click " + member(Control::CaptionLabel, in.n);
    case Kind::click_preset_label:
      return "click " + member(Control::PresetLabel, in.n);
    case Kind::click_label1:
      return "click " + control_name(Control::SingleLabel, ctl::kTickIntervalLabel);
    case Kind::click_label3:
      return "click " + control_name(Control::SingleLabel, ctl::kClearMapsLabel);
    case Kind::scroll:
      return "scroll " + control_name(Control::Bar, in.n) + " " + std::to_string(in.value);
    case Kind::restart:
      return in.preset ? "restart " + std::to_string(*in.preset) : "restart";
    case Kind::open:
      return "load " + quote_text(absolute(in.path));
    case Kind::step:
      return "step";
  }
  return {};
}
}  // namespace

SessionRecorder::SessionRecorder(Sim& sim, const std::string& path, const RecordingStart& start,
                                 std::string_view version)
    : sim_(sim), path_(path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error_ = "cannot record to " + path + ": " + std::strerror(errno);
    return;
  }
  line("# flightdeck " + std::string(version) + ": a session at the panel, recorded");
  line("# started from " + start.how);
  if (start.kind == RecordingStart::Kind::preset)
    line("restart " + std::to_string(start.preset));
  else if (start.kind == RecordingStart::Kind::flight)
    line("load " + quote_text(absolute(start.path)));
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
  line("# stopped at " + std::to_string(sim_.p.timers.now()) + " ms");
  std::fclose(file_);
  file_ = nullptr;
}

void SessionRecorder::line(const std::string& text) {
  if (!file_ || !error_.empty()) return;
  if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 || std::fflush(file_) != 0)
    error_ = "cannot write to " + path_ + ": " + std::strerror(errno);
}

void SessionRecorder::run_to(std::int64_t at_ms, std::uint64_t events) {
  // The window's clock runs every event due up to where it stands (a step aside), as `run`
  // does; when no time passed and no event ran since the last line, nothing needs saying.
  if (at_ms <= written_ms_ && events == written_events_) return;
  std::int64_t left = at_ms > written_ms_ ? at_ms - written_ms_ : 0;
  do {
    const std::int64_t part = left < kLongestRun_ms ? left : kLongestRun_ms;
    line("run " + std::to_string(part));
    left -= part;
  } while (left > 0);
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
