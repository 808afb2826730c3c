#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "deck/sim.h"
#include "panel/debrief_data.h"
#include "view/debrief_window.h"

class QWidget;

namespace fd {

class DebriefRecorder;

// The window's debrief: the flight sampled from its beginning (a restart or a rewind takes back
// what they undo, an opened flight begins anew), and the one window that shows a debrief
// picture. The window is made on the heap, deletes itself when closed and is held weakly, so
// the station closing with it open deletes it once, whoever goes first.
class DebriefControls {
 public:
  DebriefControls(QWidget& station, Sim& sim);
  ~DebriefControls();
  DebriefControls(const DebriefControls&) = delete;
  DebriefControls& operator=(const DebriefControls&) = delete;

  // The flight since it began, without checks.
  DebriefData flight() const;
  // Another flight was opened: what was sampled belongs to the last one.
  void forget();

  // Shows `flight` in the debrief window, made anew if it was closed. Unasked for
  // (`asked` false), it leaves the keys with the station. Returns the window.
  DebriefWindow* show(const DebriefData& flight, bool asked);
  // The window while it is open, else null.
  DebriefWindow* window() const { return window_.data(); }

  // How the window asks where to save (the file's bytes, empty: cancelled) and tells an error.
  std::function<std::string()> ask_path;
  std::function<void(const QString& message)> report;

 private:
  QWidget& station_;
  std::unique_ptr<DebriefRecorder> recorder_;
  QPointer<DebriefWindow> window_;
};

}  // namespace fd
