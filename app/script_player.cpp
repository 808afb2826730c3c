#include "app/script_player.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <memory>
#include <ostream>

#include "core/text_codec.h"
#include "deck/script_error.h"
#include "script/mistakes.h"
#include "script/script_file.h"

namespace fd {

namespace {
// Repetitions run between two looks at the wall clock: a main tick takes about a microsecond.
constexpr std::int64_t kRepeatsPerLook = 64;
// Lines carried out between two looks: the few before a lesson's first `run` never wait.
constexpr std::int64_t kLinesPerLook = 64;

// The status line is narrow: a place there names the file without its folders.
std::string short_place(const std::string& file, long long line) {
  return place(std::filesystem::path(file).filename().string(), line);
}

// The options with somewhere for a lesson's words to be told, for the lesson's pane to hear.
BatchOptions with_lesson_events(BatchOptions options) {
  if (!options.lesson) options.lesson = std::make_shared<LessonEvents>();
  return options;
}
}  // namespace

ScriptPlayer::ScriptPlayer(Sim& sim, PanelWindow& window, WallClock& clock, std::ostream& out,
                           std::ostream& err, const BatchOptions& options, Mode mode)
    : sim_(sim),
      window_(window),
      clock_(clock),
      out_(out),
      err_(err),
      options_(with_lesson_events(options)),
      mode_(mode),
      commands_(sim, out, options_) {
  commands_.hand_time_to(*this);
  // The student's rewind takes the lesson back with the flight.
  if (mode_ == Mode::lesson) commands_.follow_rewinds();
}

ScriptPlayer::~ScriptPlayer() { sim_.remove_observer(this); }

void ScriptPlayer::run(std::int64_t ms) { run_ms_ = ms; }

void ScriptPlayer::run_until(std::int64_t deadline_ms) { until_ms_ = deadline_ms; }

// Met inside the clock's advance: the clock stands there until the script goes on.
void ScriptPlayer::until_met(std::int64_t at_ms) { clock_.hold_at(at_ms); }

void ScriptPlayer::repeat(Repeat repetitions) {
  repeat_ = std::move(repetitions);
  repeated_ = 0;
}

QString ScriptPlayer::name() const {
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path_))).fileName();
}

bool ScriptPlayer::load(const std::string& path) {
  path_ = path;
  options_.script_name = path;
  ScriptFile script = read_script_file(path);
  if (!script.error.empty()) {
    failure_ = "cannot read " + excerpt(path) + ": " + script.error;
    err_ << "flightdeck: " << failure_ << "\n";
    return false;
  }
  lines_ = std::move(script.lines);
  unreadable_ = std::move(script.unreadable);
  return true;
}

void ScriptPlayer::start() {
  playing_ = true;
  next_ = 0;
  started.notify();
  sim_.add_observer(this);
  at_limit_heard_ = clock_.at_limit.subscribe([this] { at_limit(); });
  // The clock stands while lines are carried out, until a `run` lets it go: from where the
  // flight stands, not where the wall clock has gone since its last wake-up.
  clock_.hold_at(sim_.p.timers.now());
  clock_.set_limit(sim_.p.timers.now());
  go_on();
}

void ScriptPlayer::go_on() {
  // Lines that do not run the clock may come by the million: they too take turns with the
  // window, a slice at a time, so that it repaints and a timed quit or a close comes on time.
  QElapsedTimer slice;
  slice.start();
  for (std::int64_t carried = 1; playing_ && next_ < lines_.size(); ++carried) {
    const auto due = sim_.p.timers.next_due();
    if (carried % kLinesPerLook == 0 && slice.elapsed() >= kSlice_ms &&
        (!due || *due > sim_.p.timers.now())) {
      // The clock stands where the lines left it (a restart or a load may have moved it)
      // while the window has its turn, not a millisecond on; standing at its limit, it goes
      // on with the lines.
      clock_.hold_at(sim_.p.timers.now());
      clock_.set_limit(sim_.p.timers.now());
      return;
    }
    line_ = static_cast<long long>(next_) + 1;
    moved.notify();
    run_ms_.reset();
    until_ms_.reset();
    carrying_out_ = true;
    try {
      commands_.run_line(lines_[next_], line());
    } catch (const std::exception& e) {
      carrying_out_ = false;
      fail(e);
      return;
    }
    carrying_out_ = false;
    if (repeat_) {
      window_.sync();
      QTimer::singleShot(0, this, [this] { run_slice(); });
      return;
    }
    ++next_;
    out_.flush();
    window_.sync();
    if (run_ms_) {
      // The clock stands where the script left it (a restart or a load may have moved it).
      clock_.start();
      clock_.set_limit(sim_.p.timers.now() + *run_ms_);
      return;
    }
    if (until_ms_) {
      clock_.start();
      clock_.set_limit(*until_ms_);
      return;
    }
  }
  if (!playing_) return;
  clock_.start();
  if (!unreadable_.empty()) {
    fail(path_, lines() + 1, unreadable_);
    return;
  }
  end(End::finished);
}

void ScriptPlayer::at_limit() {
  // A line still repeating goes on by itself; the clock waits for it.
  if (!playing_ || repeat_) return;
  // A `run until` is graded where the clock stands: at its condition, or at its bound.
  commands_.end_run_until();
  go_on();
}

void ScriptPlayer::run_slice() {
  if (!playing_ || !repeat_) return;
  QElapsedTimer slice;
  slice.start();
  carrying_out_ = true;
  try {
    const InputsBy by(sim_, location(path_, line()));
    while (repeated_ < repeat_->count) {
      repeat_->once();
      ++repeated_;
      if (repeated_ % kRepeatsPerLook == 0 && slice.elapsed() >= kSlice_ms) break;
    }
    if (repeated_ == repeat_->count && repeat_->after) repeat_->after();
  } catch (const std::exception& e) {
    carrying_out_ = false;
    repeat_.reset();
    fail(e);
    return;
  }
  carrying_out_ = false;
  window_.sync();
  if (repeated_ < repeat_->count) {
    QTimer::singleShot(0, this, [this] { run_slice(); });
    return;
  }
  repeat_.reset();
  ++next_;
  out_.flush();
  go_on();
}

void ScriptPlayer::fail(const std::exception& e) {
  if (const auto* elsewhere = dynamic_cast<const LineError*>(&e))
    return fail(elsewhere->file(), elsewhere->line(), elsewhere->what());
  fail(path_, line(), e.what());
}

void ScriptPlayer::fail(const std::string& file, long long line, const std::string& reason) {
  out_.flush();
  failure_ = short_place(file, line) + reason;
  err_ << "flightdeck: " << place(file, line) << reason << "\n";
  end(End::failed);
}

void ScriptPlayer::stop() {
  if (playing_) end(End::taken_over);
}

void ScriptPlayer::end(End how) {
  playing_ = false;
  // A `run until` still waiting (the play was stopped) is graded where the clock stands.
  commands_.end_run_until();
  // Its `when` and `whenever` lines end with it, and its traces are closed; one that could not
  // be written fails a play that had not failed already.
  try {
    commands_.finish();
  } catch (const LineError& e) {
    if (how != End::failed) {
      failure_ = short_place(e.file(), e.line()) + e.what();
      err_ << "flightdeck: " << e.message() << "\n";
      how = End::failed;
    }
  } catch (const std::exception& e) {
    if (how != End::failed) {
      failure_ = e.what();
      err_ << "flightdeck: " << excerpt(path_) << ": " << failure_ << "\n";
      how = End::failed;
    }
  }
  repeat_.reset();
  sim_.remove_observer(this);
  at_limit_heard_.reset();
  clock_.set_limit(std::nullopt);
  if (how == End::taken_over)
    err_ << "flightdeck: " << place(path_, line()) << "play stopped"
         << (mode_ == Mode::lesson ? "\n" : " by an input at the panel\n");
  finished.notify(how);
}

void ScriptPlayer::operator_input(const Sim&, const OperatorInput& input, std::int64_t) {
  // The script's own inputs: a line carried out, or a `when … do` acting inside the clock.
  if (carrying_out_ || commands_.acting()) return;
  if (playing_ && mode_ == Mode::lesson && input.kind == OperatorInput::Kind::rewind) {
    const auto back = commands_.take_moved_back();
    if (!back) return;
    // The lesson went back with the flight: the line it stood at goes on from the mark, once
    // the clock stands at its limit there (as at a `run`'s end), and the lines after it follow.
    next_ = static_cast<std::size_t>(back->line - 1);
    repeat_.reset();
    run_ms_.reset();
    until_ms_.reset();
    clock_.set_limit(sim_.p.timers.now());
    return;
  }
  if (!playing_ || mode_ == Mode::lesson || input.kind == OperatorInput::Kind::step) return;
  end(End::taken_over);
}

}  // namespace fd
