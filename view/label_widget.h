#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "panel/model/label.h"
#include "panel/model/observers.h"

namespace fd {

// One label of the panel, drawn from the model's `Label`: background (or none), a single-line
// flat border, text at the top in the label's font, colour and alignment, wrapped at word
// boundaries and clipped to the label as the classic labels do. It reports the left button
// pressed, released and clicked (pressed and released over the same label); hidden, it takes
// nothing. A label that acts as a button can also be reached with Tab and pressed with Enter
// (held while the key is down); a ring shows that it has the keyboard.
class LabelWidget final : public QWidget {
 public:
  explicit LabelWidget(QWidget* parent);

  // Brings the widget to the model's label: only what differs is changed.
  void show_label(const Label& label);

  const Label& shown() const { return shown_; }

  // Makes the label a button of the keyboard too.
  void take_keyboard();
  const QFont& text_font() const { return font_; }

  // The left button (or the keyboard's) pressed, released, and released over the label.
  Observers<> pressed;
  Observers<> released;
  Observers<> clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Label shown_;
  QFont font_;
  QString text_;
  bool pressed_ = false;
  bool key_down_ = false;
  bool first_ = true;
};

}  // namespace fd
