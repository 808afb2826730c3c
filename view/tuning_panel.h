#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "core/gain_overrides.h"
#include "deck/sim.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace fd {

// "Tuning", beside the Loops window's charts: a spin box for each gain of each loop, holding the
// gain in force, with the law's own value beside it; changing one tunes that gain as `tune`
// does, and a loop's reset gives its gains back as `untune LOOP`. Under them, each loop's answer
// to its latest setpoint step. Tab moves through the boxes and buttons; the arrows and Page keys
// step a box.
class TuningPanel final : public QWidget {
 public:
  explicit TuningPanel(Sim& sim, QWidget* parent = nullptr);

  // Shows the gains in force and the latest responses, as the flight holds them now.
  void refresh();

  QDoubleSpinBox* box(std::size_t slot) const { return boxes_.at(slot); }
  QLabel* law_label(std::size_t slot) const { return law_labels_.at(slot); }
  QPushButton* reset_button(TunedLoop loop) const;
  // The responses as listed, one loop a line.
  QString responses_text() const;

 private:
  Sim& sim_;
  std::array<QDoubleSpinBox*, kGainSlotCount> boxes_{};
  std::array<QLabel*, kGainSlotCount> law_labels_{};
  std::array<QPushButton*, 5> resets_{};
  QLabel* responses_ = nullptr;
  bool refreshing_ = false;
  void box_changed(std::size_t slot, double value);
};

// The words of the status line while any gain is the student's: "tuned: altitude kp, speed ti";
// empty while none is.
QString tuning_words(const GainOverrides& overrides);

}  // namespace fd
