#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QToolButton;

namespace fd {

class StatusPart;

// What the status line tells, each part at a glance.
struct StationStatus {
  std::int64_t clock_ms = 0;  // the virtual clock
  int speed = 1;              // a speed factor of the wall clock; 0 is as fast as possible
  bool paused = false;
  QString recording;    // the script's name while the session is recorded
  QString tracing;      // the CSV file's name while the loops are traced
  QString playing;      // the script played and where it stands, while it plays
  bool lesson = false;  // the script played is a lesson, which the user flies
  QString message;      // the latest news: a play that ended, a file that failed
  bool message_is_error = false;
  QString conditions;  // the instructor's wind, turbulence and failures in force
  QString tuned;  // the student's gains in force ("tuned: altitude kp"), while any is
  int instructors = 0;  // instructors watching from their page

  bool operator==(const StationStatus&) const = default;
};

// The line under the panel: the virtual clock and its speed, paused or running, recording,
// tracing and playing, and the latest message, with a button for the instructor's menu. It is
// drawn outside the panel, so the panel's own pixels stay as they are. Parts that do not apply
// are hidden; texts too long for the room are cut with an ellipsis rather than widening the
// window.
class StatusLine final : public QWidget {
 public:
  explicit StatusLine(QWidget* parent = nullptr);

  void show_status(const StationStatus& status);
  const StationStatus& shown() const { return shown_; }

  // The texts shown now, part by part (hidden parts are empty), for a look from outside.
  QString clock_text() const;
  QString speed_text() const;
  QString state_text() const;
  QString recording_text() const;
  QString tracing_text() const;
  QString playing_text() const;
  QString message_text() const;
  QString conditions_text() const;
  QString tuned_text() const;
  QString instructor_text() const;

  // Where each part lies in the line (empty while hidden), and the width it takes to show its
  // whole text: a part narrower than that is cut with an ellipsis, its text in its tooltip.
  enum class Part { state, clock, speed, recording, tracing, playing, message, conditions };
  QRect part_room(Part part) const;
  int text_width(Part part) const;

  // Opens the instructor's menu; what it opens is the owner's.
  QToolButton* menu_button() const { return menu_button_; }

  // The clock as the line shows it: hours, minutes, seconds and milliseconds.
  static QString clock_words(std::int64_t ms);
  // A speed factor as the line and the menu name it.
  static QString speed_words(int factor);

 private:
  StationStatus shown_;
  bool first_ = true;
  StatusPart* clock_;
  StatusPart* speed_;
  StatusPart* state_;
  StatusPart* recording_;
  StatusPart* tracing_;
  StatusPart* playing_;
  StatusPart* message_;
  StatusPart* conditions_;
  StatusPart* tuned_;
  StatusPart* instructor_;
  QToolButton* menu_button_;
};

}  // namespace fd
