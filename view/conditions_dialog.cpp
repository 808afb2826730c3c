/*
 * Builds the conditions dialog from a snapshot of the current conditions and, once the instructor
 * has edited it, turns the differences into instructor lines. The constructor fills each widget
 * from the snapshot, which it also keeps in now_. lines() compares each widget against that same
 * snapshot, so only a changed setting produces a line. The lines come out as wind, then
 * turbulence, then the six failures in a fixed order, then the frozen window.
 */
#include "view/conditions_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "core/condition_lines.h"
#include "core/name_table.h"

namespace fd {

namespace {

constexpr int kMaxWindShown_kmh = 400;
constexpr int kMaxSeedShown = 2'000'000'000;
// The turbulence value cast to int is the index into this table, both when the combo box is filled
// and when the line is written.
const char* const kLevels[] = {"none", "light", "moderate", "severe"};

QCheckBox* check(const QString& text, bool on, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setChecked(on);
  return box;
}

// A failure's line when the box changed it.
void toggled(std::vector<std::string>& lines, bool was, const QCheckBox* box,
             const std::string& name) {
  // Checked now but not before gives "fail name", and unchecked now but checked before gives
  // "repair name"; an unchanged box adds nothing.
  if (box->isChecked() != was) lines.push_back((box->isChecked() ? "fail " : "repair ") + name);
}

// Returns the lowest set bit among windows 0 to kLastFreezableWindow, or -1 when none of them is
// set; higher bits are ignored. The combo box shows one window only, so a mask of 0b1010 shows
// window 1.
int lowest_window(std::uint32_t mask) {
  for (int n = 0; n <= kLastFreezableWindow; ++n)
    if (mask & (std::uint32_t{1} << n)) return n;
  return -1;
}

}  // namespace

ConditionsDialog::ConditionsDialog(const Conditions& now, QWidget* parent)
    : QDialog(parent), now_(now) {
  setWindowTitle(QStringLiteral("Conditions"));
  setObjectName(QStringLiteral("conditions_dialog"));
  auto* column = new QVBoxLayout(this);

  auto* air = new QGroupBox(QStringLiteral("Air"), this);
  auto* air_form = new QFormLayout(air);
  wind_from = new QSpinBox(air);
  wind_from->setRange(0, 360);
  wind_from->setSuffix(QStringLiteral("°"));
  wind_speed = new QSpinBox(air);
  wind_speed->setRange(0, kMaxWindShown_kmh);
  wind_speed->setSuffix(QStringLiteral(" km/h"));
  // With no wind layers the spin boxes keep their starting 0, which lines() also assumes for
  // missing wind.
  if (now.wind_layers > 0) {
    wind_from->setValue(static_cast<int>(std::lround(now.wind[0].from_deg)));
    wind_speed->setValue(static_cast<int>(std::lround(now.wind[0].kmh)));
  }
  air_form->addRow(QStringLiteral("&Wind from"), wind_from);
  air_form->addRow(QStringLiteral("Wind &speed"), wind_speed);
  turbulence = new QComboBox(air);
  for (const char* level : kLevels) turbulence->addItem(QString::fromLatin1(level));
  turbulence->setCurrentIndex(static_cast<int>(now.turbulence));
  air_form->addRow(QStringLiteral("&Turbulence"), turbulence);
  seed = new QSpinBox(air);
  seed->setRange(0, kMaxSeedShown);
  // Seeds above kMaxSeedShown are shown as the cap, which keeps the value inside the spin box's
  // int range.
  seed->setValue(static_cast<int>(std::min<std::uint64_t>(now.seed, kMaxSeedShown)));
  air_form->addRow(QStringLiteral("S&eed"), seed);
  column->addWidget(air);

  auto* failures = new QGroupBox(QStringLiteral("Failures"), this);
  auto* fail_column = new QVBoxLayout(failures);
  const Failures& f = now.failures;
  engine_1 = check(QStringLiteral("Engine &1 out"), f.engine_left, failures);
  engine_2 = check(QStringLiteral("Engine &2 out"), f.engine_right, failures);
  ils = check(QStringLiteral("&ILS transmitter off"), f.ils, failures);
  flaps = check(QStringLiteral("&Flaps stuck"), f.flaps, failures);
  gear = check(QStringLiteral("&Gear stuck"), f.gear, failures);
  fuel = check(QStringLiteral("Engines stop when the f&uel is gone"), f.fuel_exhaustion, failures);
  for (QCheckBox* box : {engine_1, engine_2, ils, flaps, gear, fuel}) fail_column->addWidget(box);
  frozen_window = new QComboBox(failures);
  frozen_window->addItem(QStringLiteral("none"));
  for (int n = 0; n <= kLastFreezableWindow; ++n) {
    // Entry 0 is "none", so entry n + 1 is window n, labelled with its state label, or left empty
    // when state_label finds none.
    const std::string own = "Okno_wyswietlania[" + std::to_string(n) + "]";
    const PlainLabel* label = state_label(own);
    frozen_window->addItem(QStringLiteral("%1: %2").arg(n).arg(
        label ? QString::fromUtf8(label->label.data(), static_cast<int>(label->label.size()))
              : QString()));
  }
  // A mask with no frozen window gives -1, which lands on entry 0, "none".
  frozen_window->setCurrentIndex(lowest_window(f.frozen_windows) + 1);
  auto* frozen_form = new QFormLayout;
  frozen_form->addRow(QStringLiteral("Fro&zen window"), frozen_window);
  fail_column->addLayout(frozen_form);
  column->addWidget(failures);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
}

std::vector<std::string> ConditionsDialog::lines() const {
  std::vector<std::string> lines;
  // Missing wind compares as 0° and 0 km/h, the same values the spin boxes start from.
  const double from = now_.wind_layers > 0 ? now_.wind[0].from_deg : 0;
  const double kmh = now_.wind_layers > 0 ? now_.wind[0].kmh : 0;
  // The dialog shows the wind at the ground: layers set by a script stay unless it is changed.
  if (std::lround(from) != wind_from->value() || std::lround(kmh) != wind_speed->value())
    lines.push_back("wind " + std::to_string(wind_from->value()) + " " +
                    std::to_string(wind_speed->value()));
  const int level = turbulence->currentIndex();
  // A changed level always writes a line. A changed seed writes one only while the level is not
  // "none". The line always carries the seed now shown.
  if (level != static_cast<int>(now_.turbulence) ||
      (level != 0 && static_cast<std::uint64_t>(seed->value()) != now_.seed))
    lines.push_back(std::string("turbulence ") + kLevels[level] + " seed " +
                    std::to_string(seed->value()));
  const Failures& f = now_.failures;
  toggled(lines, f.engine_left, engine_1, "engine 1");
  toggled(lines, f.engine_right, engine_2, "engine 2");
  toggled(lines, f.ils, ils, "ils");
  toggled(lines, f.flaps, flaps, "flaps");
  toggled(lines, f.gear, gear, "gear");
  toggled(lines, f.fuel_exhaustion, fuel, "fuel");
  // Entry 0, "none", gives -1, the same value lowest_window returns for an empty mask.
  const int window = frozen_window->currentIndex() - 1;
  if (window != lowest_window(f.frozen_windows)) {
    // Any window frozen before is repaired first. Going from window 3 to window 5 writes "repair
    // window" and then "fail window 5", and going to "none" writes only the repair.
    if (f.frozen_windows != 0) lines.emplace_back("repair window");
    if (window >= 0) lines.push_back("fail window " + std::to_string(window));
  }
  return lines;
}

}  // namespace fd
