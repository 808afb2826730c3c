/*
 * Draws one panel label and turns mouse and Enter input into its pressed, released and clicked
 * observers. show_label compares the incoming Label with the last one shown and redoes only the
 * geometry, font, text, visibility or repaint that changed; paintEvent then draws from the cached
 * font and text. Mouse and keyboard keep separate down flags, so a release counts only after a
 * press of the same kind.
 */
#include "view/label_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "view/look.h"

namespace fd {

namespace {

// Left, and any value not listed, falls through to Qt::AlignLeft.
Qt::Alignment to_qt(Align align) {
  switch (align) {
    case Align::Centre:
      return Qt::AlignHCenter;
    case Align::Right:
      return Qt::AlignRight;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft;
}

bool same_font(const Label& a, const Label& b) {
  return a.font_face == b.font_face && a.font_size == b.font_size && a.bold == b.bold;
}

bool same_look(const Label& a, const Label& b) {
  return a.caption == b.caption && a.fore == b.fore && a.back == b.back &&
         a.transparent == b.transparent && same_font(a, b) && a.align == b.align &&
         a.framed == b.framed;
}

bool same_place(const Placement& a, const Placement& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Enter presses a button; Space stays the instructor's pause.
bool is_press_key(const QKeyEvent* event) {
  // Enter counts alone or from the keypad; with Shift, Ctrl or any other modifier the key goes to
  // the base class.
  return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
         !(event->modifiers() & ~Qt::KeypadModifier);
}

}  // namespace

LabelWidget::LabelWidget(QWidget* parent) : QWidget(parent) {
  // Transparent labels let the panel and the labels beneath show through.
  setAttribute(Qt::WA_NoSystemBackground);
}

void LabelWidget::show_label(const Label& label) {
  // first_ forces every step on the first call, since shown_ then holds a default Label that could
  // match the new one by chance.
  if (first_ || !same_place(label.place, shown_.place)) setGeometry(to_px(label.place));
  if (first_ || !same_font(label, shown_))
    font_ = panel_font(label.font_face, label.font_size, label.bold);
  if (first_ || label.caption != shown_.caption) text_ = QString::fromStdString(label.caption);
  const bool repaint = first_ || !same_look(label, shown_);
  const bool reshow = first_ || label.visible != shown_.visible;
  shown_ = label;
  first_ = false;
  if (reshow) setVisible(label.visible);
  if (repaint) update();
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect area = rect();
  if (!shown_.transparent) painter.fillRect(area, to_qcolor(shown_.back));
  if (shown_.framed) {
    painter.setPen(to_qcolor(kFrameColour));
    // The border is drawn one pixel inside the right and bottom edges so it stays within the
    // widget; the text area then shrinks by that pixel on each side.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    area.adjust(1, 1, -1, -1);
  }
  painter.setClipRect(area);
  painter.setFont(font_);
  painter.setPen(to_qcolor(shown_.fore));
  painter.drawText(area, static_cast<int>(to_qt(shown_.align) | Qt::AlignTop) | Qt::TextWordWrap,
                   text_);
  if (hasFocus()) {
    // The focus ring ignores the text clip and is drawn over the whole widget.
    painter.setClipping(false);
    painter.setPen(QPen(kFocusRing, kFocusRingWidth_px));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

void LabelWidget::take_keyboard() { setFocusPolicy(Qt::TabFocus); }

void LabelWidget::keyPressEvent(QKeyEvent* event) {
  if (!is_press_key(event)) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Held down, the key repeats: the button is pressed once, as the mouse presses it.
  if (event->isAutoRepeat() || key_down_) return;
  key_down_ = true;
  pressed.notify();
}

void LabelWidget::keyReleaseEvent(QKeyEvent* event) {
  if (!is_press_key(event)) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  // A release with no press seen here, such as one after focus was lost, does nothing.
  if (event->isAutoRepeat() || !key_down_) return;
  key_down_ = false;
  released.notify();
  clicked.notify();
}

void LabelWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void LabelWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Losing the keyboard with the key down lets the button go, as a release would.
  if (key_down_) {
    key_down_ = false;
    released.notify();
  }
  update();
}

void LabelWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  pressed.notify();
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  // Released is told either way; clicked only when the button comes up inside the widget.
  const bool over = rect().contains(event->position().toPoint());
  released.notify();
  if (over) clicked.notify();
}

}  // namespace fd
