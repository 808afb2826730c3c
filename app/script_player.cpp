#include "app/script_player.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <exception>
#include <ostream>

#include "core/text_codec.h"
#include "deck/script_error.h"
#include "script/script_file.h"

namespace fd {

namespace {
// Repetitions run between two looks at the wall clock: a main tick takes about a microsecond.
constexpr std::int64_t kRepeatsPerLook = 64;
}  // namespace

ScriptPlayer::ScriptPlayer(Sim& sim, PanelWindow& window, WallClock& clock, std::ostream& out,
                           std::ostream& err, const BatchOptions& options)
    : sim_(sim),
      window_(window),
      clock_(clock),
      out_(out),
      err_(err),
      options_(options),
      commands_(sim, out, options_) {
  commands_.on_run([this](std::int64_t ms) { run_ms_ = ms; });
  commands_.on_repeat([this](ScriptCommands::Repeat r) {
    repeat_ = std::move(r);
    repeated_ = 0;
  });
}

ScriptPlayer::~ScriptPlayer() {
  sim_.remove_observer(this);
  if (playing_) clock_.at_limit = nullptr;
}

QString ScriptPlayer::name() const {
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path_))).fileName();
}

bool ScriptPlayer::load(const std::string& path) {
  path_ = path;
  ScriptFile script = read_script_file(path);
  if (!script.error.empty()) {
    err_ << "flightdeck: cannot read " << excerpt(path) << ": " << script.error << "\n";
    return false;
  }
  lines_ = std::move(script.lines);
  unreadable_ = std::move(script.unreadable);
  return true;
}

void ScriptPlayer::start() {
  playing_ = true;
  next_ = 0;
  sim_.add_observer(this);
  clock_.at_limit = [this] {
    // A line still repeating goes on by itself; the clock waits for it.
    if (playing_ && !repeat_) go_on();
  };
  // The clock stands while lines are carried out, until a `run` lets it go.
  clock_.set_limit(sim_.p.timers.now());
  go_on();
}

void ScriptPlayer::go_on() {
  while (playing_ && next_ < lines_.size()) {
    line_ = static_cast<long long>(next_) + 1;
    if (moved) moved();
    run_ms_.reset();
    carrying_out_ = true;
    try {
      commands_.run_line(lines_[next_], line());
    } catch (const std::exception& e) {
      carrying_out_ = false;
      fail("line " + std::to_string(line()) + ": " + e.what());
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
  }
  if (!playing_) return;
  clock_.start();
  if (!unreadable_.empty()) {
    fail(unreadable_);
    return;
  }
  end(End::finished);
}

void ScriptPlayer::run_slice() {
  if (!playing_ || !repeat_) return;
  QElapsedTimer slice;
  slice.start();
  carrying_out_ = true;
  try {
    while (repeated_ < repeat_->count) {
      repeat_->once();
      ++repeated_;
      if (repeated_ % kRepeatsPerLook == 0 && slice.elapsed() >= kSlice_ms) break;
    }
    if (repeated_ == repeat_->count && repeat_->after) repeat_->after();
  } catch (const std::exception& e) {
    carrying_out_ = false;
    repeat_.reset();
    fail("line " + std::to_string(line()) + ": " + e.what());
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

void ScriptPlayer::fail(const std::string& reason) {
  out_.flush();
  failure_ = reason;
  err_ << "flightdeck: " << path_ << ": " << reason << "\n";
  end(End::failed);
}

void ScriptPlayer::end(End how) {
  playing_ = false;
  repeat_.reset();
  sim_.remove_observer(this);
  clock_.at_limit = nullptr;
  clock_.set_limit(std::nullopt);
  if (how == End::taken_over)
    err_ << "flightdeck: " << path_ << ": play stopped at line " << line()
         << " by an input at the panel\n";
  if (finished) finished(how);
}

void ScriptPlayer::operator_input(const Sim&, const OperatorInput& input, std::int64_t) {
  if (carrying_out_ || !playing_ || input.kind == OperatorInput::Kind::step) return;
  end(End::taken_over);
}

}  // namespace fd
