#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "script/script_commands.h"
#include "deck/input_observer.h"
#include "deck/sim.h"
#include "view/panel_window.h"
#include "view/wall_clock.h"

namespace fd {

// Plays a script of the batch tool in the live window: its `run` lines pass through the wall
// clock, at whatever speed it runs and paused when it is paused; every other line is carried out
// at once as the batch tool carries it out, inputs as if clicked and `print` or `dump` to `out`.
// Any input of the operator ends the play and leaves the flight to them; a step of the clock
// does not.
class ScriptPlayer final : public QObject, public InputObserver {
 public:
  enum class End { finished, failed, taken_over };

  ScriptPlayer(Sim& sim, PanelWindow& window, WallClock& clock, std::ostream& out,
               std::ostream& err, const BatchOptions& options = {});
  ~ScriptPlayer() override;

  // Reads the script; an unreadable one is reported on `err` and false is returned.
  bool load(const std::string& path);
  // Starts with the first line, from the flight as it stands.
  void start();
  bool playing() const { return playing_; }

  // Called once when the play ends, however it ends.
  std::function<void(End)> finished;

  void operator_input(const Sim& sim, const OperatorInput& input, std::int64_t at_ms) override;

 private:
  // Carries out lines until a `run` hands time to the clock or the script ends.
  void go_on();
  void end(End how);

  Sim& sim_;
  PanelWindow& window_;
  WallClock& clock_;
  std::ostream& out_;
  std::ostream& err_;
  BatchOptions options_;
  ScriptCommands commands_;
  std::string path_;
  std::vector<std::string> lines_;
  std::string unreadable_;  // why the script could not be read past lines_, if so
  std::size_t next_ = 0;
  bool playing_ = false;
  bool carrying_out_ = false;  // the inputs heard now are the script's own
  std::optional<std::int64_t> run_ms_;
};

}  // namespace fd
