#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/conditions.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace fd {

// The instructor's "Conditions…" dialog: the wind at the ground, the turbulence with its seed,
// and the failures, shown as they stand. It decides nothing about the flight: `lines()` are the
// instructor's lines (core/condition_lines.h) that take the flight from the conditions it was
// opened with to those chosen, for the owner to carry out.
class ConditionsDialog final : public QDialog {
 public:
  ConditionsDialog(const Conditions& now, QWidget* parent = nullptr);

  std::vector<std::string> lines() const;

  QSpinBox* wind_from;
  QSpinBox* wind_speed;
  QComboBox* turbulence;
  QSpinBox* seed;
  QCheckBox* engine_1;
  QCheckBox* engine_2;
  QCheckBox* ils;
  QCheckBox* flaps;
  QCheckBox* gear;
  QCheckBox* fuel;
  QComboBox* frozen_window;  // "none", then Okno_wyswietlania 0 … 15

 private:
  Conditions now_;
};

}  // namespace fd
