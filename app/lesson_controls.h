#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/script_player.h"
#include "deck/approach_score.h"
#include "deck/sim.h"
#include "panel/model/observers.h"
#include "view/lesson_pane.h"
#include "view/station_window.h"
#include "view/wall_clock.h"

namespace fd {

// A lesson played in the window: its player, in the lesson's way (the user is the student), and
// the pane under the status line that shows what it says and, at its end, each check and the
// score. One lesson at a time; a new one replaces the last.
class LessonControls {
 public:
  LessonControls(StationWindow& station, Sim& sim, WallClock& clock);
  ~LessonControls();

  // Reads the lesson at `native` (its bytes) and readies a player for it, with the pane shown
  // and emptied; the caller follows and starts it. Null, with `error` set, when it cannot be read.
  ScriptPlayer* load(const std::string& native, std::string& error);
  // Lists the result in the pane once the lesson has ended; returns the status line's words.
  QString show_end(ScriptPlayer::End how);

  // From now on each lesson's end appends its row to the gradebook at `path` (CSV), as the
  // batch tool's --report does, the student named `student`; a lesson stopped by an error writes
  // none.
  void keep_gradebook(std::string path, std::string student);

  ScriptPlayer* player() const { return player_.get(); }
  LessonPane& pane() const { return *pane_; }

 private:
  StationWindow& station_;
  Sim& sim_;
  WallClock& clock_;
  LessonPane* pane_;
  std::unique_ptr<ScriptPlayer> player_;
  std::optional<ApproachScore> score_;  // as the lesson's last `score` line found it
  std::vector<Subscription> heard_;     // what the pane hears of the lesson playing
  std::string gradebook_;               // none: no row is kept
  std::string student_;

  void write_gradebook_row();
  // Frames the control a `show` line names on the panel.
  void point_at(const std::string& control);
};

}  // namespace fd
