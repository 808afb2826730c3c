#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>

#include "classroom/simulator_desk.h"
#include "deck/sim.h"
#include "names/names.h"
#include "panel/model/observers.h"
#include "script/batch_options.h"
#include "view/station_window.h"
#include "view/wall_clock.h"

namespace fd {

class InstructorControls;
class ScriptCommands;
class ScriptPlayer;

// The window as an instructor's page reaches it: each command goes in as the window's own keys,
// menu and dialogs put it (pause, speed, restart and rewind through the instructor's controls;
// the wind, turbulence and failures as the conditions dialog sets them; the panel's inputs and
// `set` through the script commands), on the window's thread between the clock's events, so a
// flight goes exactly as it would with the same inputs at the panel. Reading never changes it.
// The instructor's `say` shows in the lesson pane. Checks graded, a touchdown and changes of
// the conditions go to the event log as they happen.
class ClassroomDesk final : public SimulatorDesk {
 public:
  ClassroomDesk(StationWindow& station, Sim& sim, WallClock& clock, InstructorControls& instructor,
                EventLog& events);
  ~ClassroomDesk() override;

  Value value(const std::string& name) override;
  std::int64_t now_ms() const override;
  std::string status_json() override;
  std::string carry_out(const InstructorCommand& command) override;
  void instructors_watching(int count) override;

 private:
  // After each run of the clock: what happened since, for the event log.
  void look_for_events();
  void follow_lesson();
  void say(const std::string& text);

  StationWindow& station_;
  Sim& sim_;
  WallClock& clock_;
  InstructorControls& instructor_;
  EventLog& events_;
  BatchOptions options_;
  std::ostringstream printed_;
  std::unique_ptr<ScriptCommands> commands_;
  long long lines_ = 0;
  std::unordered_map<std::string, NamedValue> names_;
  ScriptPlayer* lesson_ = nullptr;  // the lesson whose checks are followed
  Subscription checks_heard_;
  Subscription clock_heard_;
  std::string conditions_;  // as last told
  bool touched_down_ = false;
};

}  // namespace fd
