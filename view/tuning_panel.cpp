/*
 * Builds a grid with one spin box per gain slot, plus a label beside it with the law's value. A
 * reset button is added whenever a slot's loop name differs from the slot before it. A plain-text
 * label of step responses closes the grid. Box edits go through box_changed to operator_tune, and
 * resets go through operator_untune_loop. Both are followed by refresh, which rewrites every box
 * value, bold flag and law label from sim_.s while refreshing_ silences box_changed. tuning_words
 * lists the overridden slots for the status line.
 */
#include "view/tuning_panel.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

#include "autopilot/law_gains.h"
#include "core/name_table.h"
#include "deck/gain_inputs.h"
#include "deck/loop_responses.h"

namespace fd {

namespace {
// Enough decimals for the trim's gain (1e-4) and a step a tenth of the law's own.
int decimals_of(const GainSlot& g) { return g.highest <= 0.01 ? 6 : 2; }
// For example, a highest of 50 gives a step of 0.5, while any highest at or under 0.01 steps by
// 0.00001.
double step_of(const GainSlot& g) { return g.highest <= 0.01 ? 0.00001 : g.highest / 100; }

QString number(double v, int decimals) { return QString::number(v, 'f', decimals); }
}  // namespace

TuningPanel::TuningPanel(Sim& sim, QWidget* parent) : QWidget(parent), sim_(sim) {
  setObjectName(QStringLiteral("tuning"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  auto* title = new QLabel(QStringLiteral("<b>Tuning</b> (the law's own beside)"), this);
  grid->addWidget(title, 0, 0, 1, 3);
  int row = 1;
  std::string_view loop;
  // A button is made only where loop_name changes, so each loop's slots must lie together in
  // gain_slots(). Otherwise that loop gets a second button, which replaces the first in resets_.
  for (std::size_t i = 0; i < kGainSlotCount; ++i) {
    const GainSlot& g = gain_slots()[i];
    if (g.loop_name != loop) {
      loop = g.loop_name;
      auto* reset = new QPushButton(
          QStringLiteral("Reset ") + QString::fromUtf8(loop.data(), static_cast<int>(loop.size())),
          this);
      reset->setObjectName(QStringLiteral("reset_") +
                           QString::fromUtf8(loop.data(), static_cast<int>(loop.size())));
      reset->setAutoDefault(false);
      // Copied into a std::string so the lambda owns its text rather than viewing the slot
      // table's.
      const std::string name(loop);
      connect(reset, &QPushButton::clicked, this, [this, name] {
        operator_untune_loop(sim_, name);
        refresh();
      });
      // at() checks the loop's index against the five entries of resets_.
      resets_.at(static_cast<std::size_t>(g.loop)) = reset;
      grid->addWidget(reset, row++, 0, 1, 3);
    }
    auto* label = new QLabel(
        QString::fromUtf8(g.param_name.data(), static_cast<int>(g.param_name.size())), this);
    label->setToolTip(QString::fromUtf8(g.words.data(), static_cast<int>(g.words.size())));
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromStdString(gain_value_name(g)));
    box->setDecimals(decimals_of(g));
    box->setRange(g.lowest, g.highest);
    box->setSingleStep(step_of(g));
    // valueChanged then fires on Enter, focus loss or a step, not on every keystroke, so
    // half-typed numbers never tune a gain.
    box->setKeyboardTracking(false);
    box->setToolTip(label->toolTip());
    label->setBuddy(box);
    auto* law = new QLabel(this);
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, i](double v) { box_changed(i, v); });
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(law, row, 2);
    boxes_[i] = box;
    law_labels_[i] = law;
    ++row;
  }
  responses_ = new QLabel(this);
  responses_->setObjectName(QStringLiteral("responses"));
  responses_->setTextFormat(Qt::PlainText);
  // A response's line wraps in the panel's width rather than widening it.
  responses_->setWordWrap(true);
  grid->addWidget(responses_, row++, 0, 1, 3);
  // The stretch row below takes the spare height, keeping the rows packed at the top.
  grid->setRowStretch(row, 1);
  refresh();
}

QPushButton* TuningPanel::reset_button(TunedLoop loop) const {
  return resets_.at(static_cast<std::size_t>(loop));
}

void TuningPanel::box_changed(std::size_t slot, double value) {
  // Ignores the changes that refresh itself writes into the boxes.
  if (refreshing_) return;
  // A value the box shows rounded that is the law's own gives the gain back to the law.
  const double law = law_gain(sim_.s, slot);
  const int decimals = decimals_of(gain_slots()[slot]);
  // For example, with the law at 0.5 and two decimals, entering 0.50 on an untuned slot compares
  // "0.50" with "0.50". It returns without tuning, so the slot stays the law's.
  if (!sim_.s.tuning.value[slot] && number(value, decimals) == number(law, decimals)) return;
  if (!operator_tune(sim_, slot, value).empty()) refresh();
}

void TuningPanel::refresh() {
  refreshing_ = true;
  for (std::size_t i = 0; i < kGainSlotCount; ++i) {
    const GainSlot& g = gain_slots()[i];
    const int decimals = decimals_of(g);
    // A focused box holding an override keeps what the user is editing. Every other box takes the
    // gain in force, with its signals blocked.
    if (!boxes_[i]->hasFocus() || !sim_.s.tuning.value[i]) {
      const QSignalBlocker quiet(boxes_[i]);
      boxes_[i]->setValue(gain_in_force(sim_.s, i));
    }
    QFont font = boxes_[i]->font();
    font.setBold(sim_.s.tuning.value[i].has_value());
    boxes_[i]->setFont(font);
    law_labels_[i]->setText(QStringLiteral("law ") + number(law_gain(sim_.s, i), decimals));
  }
  responses_->setText(responses_text());
  refreshing_ = false;
}

QString TuningPanel::responses_text() const {
  QString text = QStringLiteral("Latest steps");
  for (std::size_t l = 0; l < response_loops().size(); ++l) {
    const ResponseLoop& loop = response_loops()[l];
    text += QStringLiteral("\n") +
            QString::fromUtf8(loop.name.data(), static_cast<int>(loop.name.size())) + ": ";
    // A null meter means this loop has recorded no step yet. Rise and settling times may be absent
    // and show as "-".
    const StepMeter* m = sim_.responses.latest(l);
    if (!m) {
      text += QStringLiteral("no step yet");
      continue;
    }
    const StepFigures& f = m->figures();
    const auto time = [](const std::optional<double>& s) {
      return s ? QString::fromStdString(amount_words(*s, "s")) : QStringLiteral("-");
    };
    text += QString::fromStdString(amount_words(f.step, loop.unit)) + QStringLiteral(", rise ") +
            time(f.rise_time_s) + QStringLiteral(", overshoot ") +
            QString::fromStdString(amount_words(f.overshoot_pct, "%")) +
            QStringLiteral(", settling ") + time(f.settling_time_s) +
            (f.saturated ? QStringLiteral(", saturated") : QString());
  }
  return text;
}

QString tuning_words(const GainOverrides& overrides) {
  QString words;
  for (std::size_t i = 0; i < kGainSlotCount; ++i) {
    // Slots appear in table order; the first one present carries the "tuned: " prefix, and each
    // later one a comma.
    if (!overrides.value[i]) continue;
    const GainSlot& g = gain_slots()[i];
    words += (words.isEmpty() ? QStringLiteral("tuned: ") : QStringLiteral(", ")) +
             QString::fromUtf8(g.loop_name.data(), static_cast<int>(g.loop_name.size())) + " " +
             QString::fromUtf8(g.param_name.data(), static_cast<int>(g.param_name.size()));
  }
  return words;
}

}  // namespace fd
