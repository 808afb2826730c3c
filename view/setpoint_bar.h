#pragma once

#include <QScrollBar>
#include <QString>

#include "panel/model/observers.h"
#include "panel/model/scroll_bar.h"

namespace fd {

// A vertical scroll bar showing a model `ScrollBar`, whose Min sits at the top and may be the
// larger end. When Min is the larger, the widget runs on negated values so that its top end is
// still Min and the arrows, trough and wheel move the thumb the way they point. A thumb drag
// reports its value only when it ends. With the keyboard's focus, the Up and Down keys move it
// by its small step and Page Up and Page Down by its large step, as its arrows and trough do.
// Program changes of the model move the widget without reporting anything back.
class SetpointBar final : public QScrollBar {
 public:
  SetpointBar(const ScrollBar& model, QWidget* parent);

  // Brings the widget to the model's place, range, steps and value. Left alone while the
  // operator drags the thumb; the value at the end of the drag is the operator's.
  void sync();

  // The model value the widget shows.
  int model_value() const { return to_model(value()); }

  // Told the model value whenever the operator moves the bar.
  Observers<int> operator_moved;

  // While the thumb is dragged, the model value the bar takes on release (shown in a tooltip
  // beside the thumb; the state is left alone until then); empty otherwise.
  const QString& drag_preview() const { return preview_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // One notch of the wheel is one small step, as an arrow or a key moves it.
  void wheelEvent(QWheelEvent* event) override;

 private:
  int to_model(int widget_value) const { return sign_ * widget_value; }

  void show_preview(int widget_value);

  const ScrollBar& model_;
  int sign_ = 1;
  QString preview_;
  int wheel_eighths_ = 0;  // of a degree, not yet a whole notch
};

}  // namespace fd
