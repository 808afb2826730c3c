#include "app/script_player.h"

#include <QTimer>
#include <exception>
#include <ostream>

#include "core/text_codec.h"
#include "deck/script_error.h"
#include "script/script_file.h"

namespace fd {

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
}

ScriptPlayer::~ScriptPlayer() {
  sim_.remove_observer(this);
  if (playing_) clock_.at_limit = nullptr;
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
    if (playing_) go_on();
  };
  go_on();
}

void ScriptPlayer::go_on() {
  while (playing_ && next_ < lines_.size()) {
    const long long number = static_cast<long long>(next_) + 1;
    run_ms_.reset();
    carrying_out_ = true;
    try {
      commands_.run_line(lines_[next_], number);
    } catch (const std::exception& e) {
      carrying_out_ = false;
      out_.flush();
      err_ << "flightdeck: " << path_ << ": line " << number << ": " << e.what() << "\n";
      end(End::failed);
      return;
    }
    carrying_out_ = false;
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
    err_ << "flightdeck: " << path_ << ": " << unreadable_ << "\n";
    end(End::failed);
    return;
  }
  end(End::finished);
}

void ScriptPlayer::end(End how) {
  playing_ = false;
  sim_.remove_observer(this);
  clock_.at_limit = nullptr;
  clock_.set_limit(std::nullopt);
  if (finished) finished(how);
}

void ScriptPlayer::operator_input(const Sim&, const OperatorInput& input, std::int64_t) {
  if (carrying_out_ || !playing_ || input.kind == OperatorInput::Kind::step) return;
  end(End::taken_over);
}

}  // namespace fd
