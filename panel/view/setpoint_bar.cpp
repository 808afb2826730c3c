#include "panel/view/setpoint_bar.h"

#include <QProxyStyle>
#include <QSignalBlocker>

#include "panel/view/look.h"

namespace fd {

namespace {

// A click in the trough is a large step, whatever the desktop's habit of jumping the thumb to
// the pointer.
class TroughStepsStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

QStyle* trough_steps_style() {
  // One for the whole run, like the application's own style; it must outlive every bar.
  static QStyle* const style = new TroughStepsStyle;
  return style;
}

}  // namespace

SetpointBar::SetpointBar(const ScrollBar& model, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), model_(model) {
  setStyle(trough_steps_style());
  setTracking(false);
  setFocusPolicy(Qt::NoFocus);
  // The panel's bars know arrows, trough and thumb only: no menu of jumps to the ends.
  setContextMenuPolicy(Qt::PreventContextMenu);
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
