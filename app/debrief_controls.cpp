#include "app/debrief_controls.h"

#include "script/debrief_recorder.h"

namespace fd {

DebriefControls::DebriefControls(QWidget& station, Sim& sim)
    : station_(station), recorder_(std::make_unique<DebriefRecorder>(sim)) {}

DebriefControls::~DebriefControls() {
  // Closed with the controls, not left to the station's own end.
  delete window_.data();
}

DebriefData DebriefControls::flight() const { return recorder_->data(); }

void DebriefControls::forget() { recorder_->forget(); }

DebriefWindow* DebriefControls::show(const DebriefData& flight, bool asked) {
  const bool made = window_.isNull();
  if (made) {
    window_ = new DebriefWindow(&station_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->ask_path = [this] { return ask_path ? ask_path() : std::string(); };
    window_->report = [this](const QString& message) {
      if (report) report(message);
    };
  }
  window_->show_flight(flight);
  // Unasked for, the student may still be flying: the keys stay with the station, whether or
  // not the window system heeds the attribute.
  const bool station_keys = !asked && station_.isActiveWindow();
  window_->setAttribute(Qt::WA_ShowWithoutActivating, !asked);
  window_->show();
  if (!made) window_->raise();  // a new one comes up on top
  if (asked) window_->activateWindow();
  if (station_keys) station_.activateWindow();
  return window_.data();
}

}  // namespace fd
