#include "panel/view/setpoint_bar.h"

#include <QSignalBlocker>

#include "panel/view/look.h"

namespace fd {

SetpointBar::SetpointBar(const ScrollBar& model, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), model_(model) {
  setTracking(false);
  setFocusPolicy(Qt::NoFocus);
  setSingleStep(model.small_step());
  sync();
  connect(this, &QScrollBar::valueChanged, this, [this](int v) {
    if (on_operator_move) on_operator_move(to_model(v));
  });
}

void SetpointBar::sync() {
  const QRect place = to_px(model_.place());
  if (geometry() != place) setGeometry(place);
  if (isSliderDown()) return;
  const QSignalBlocker quiet(this);
  const int sign = model_.min() > model_.max() ? -1 : 1;
  const int top = sign * model_.min();
  const int bottom = sign * model_.max();
  if (sign != sign_ || minimum() != top || maximum() != bottom) {
    sign_ = sign;
    setRange(top, bottom);
  }
  if (pageStep() != model_.large_step()) setPageStep(model_.large_step());
  if (to_model(value()) != model_.value()) setValue(sign_ * model_.value());
}

}  // namespace fd
