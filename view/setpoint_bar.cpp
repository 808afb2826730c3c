#include "view/setpoint_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "view/look.h"

namespace fd {

namespace {

// The bars' look: a light trough that stands out from the panel's dark grey and the black
// display windows beside it, a dark thumb that stands out from the trough, and a ring in the
// highlight colour while the bar has the keyboard. Sizes and places stay the base style's, so
// clicks land where they did.
constexpr QColor kTrough{196, 200, 206};
constexpr QColor kEdge{24, 26, 30};
constexpr QColor kArrowButton{112, 118, 128};
constexpr QColor kArrowButtonDown{78, 82, 90};
constexpr QColor kArrowGlyph{250, 250, 250};
constexpr QColor kThumb{46, 52, 62};
constexpr QColor kThumbDown{80, 88, 102};
constexpr QColor kThumbGrip{190, 196, 204};

// A click in the trough is a large step, whatever the desktop's habit of jumping the thumb to
// the pointer.
class SetpointBarStyle final : public QProxyStyle {
 public:
  // Fusion under it gives every desktop the same sizes; the proxy owns it.
  SetpointBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QRect sub_line = subControlRect(control, bar, SC_ScrollBarSubLine, widget);
    const QRect add_line = subControlRect(control, bar, SC_ScrollBarAddLine, widget);
    const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    const bool vertical = bar->orientation == Qt::Vertical;
    const auto down = [bar](SubControl part) {
      return (bar->activeSubControls & part) && (bar->state & State_Sunken);
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(bar->rect, kTrough);
    draw_arrow(painter, sub_line, vertical ? Qt::UpArrow : Qt::LeftArrow,
               down(SC_ScrollBarSubLine));
    draw_arrow(painter, add_line, vertical ? Qt::DownArrow : Qt::RightArrow,
               down(SC_ScrollBarAddLine));
    if (thumb.isValid()) draw_thumb(painter, thumb, vertical, down(SC_ScrollBarSlider));
    painter->setPen(kEdge);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(bar->rect.adjusted(0, 0, -1, -1));
    if (bar->state & State_HasFocus) {
      painter->setPen(QPen(kFocusRing, kFocusRingWidth_px));
      painter->drawRect(bar->rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
  }

 private:
  static void draw_arrow(QPainter* painter, const QRect& r, Qt::ArrowType direction, bool down) {
    if (r.isEmpty()) return;
    painter->fillRect(r, down ? kArrowButtonDown : kArrowButton);
    painter->setPen(kEdge);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    const QPointF c = QRectF(r).center();
    const qreal half = std::max<qreal>(2.0, std::min(r.width(), r.height()) * 0.25);
    QPolygonF glyph;
    switch (direction) {
      case Qt::UpArrow:
        glyph << QPointF(c.x() - half, c.y() + half / 2) << QPointF(c.x() + half, c.y() + half / 2)
              << QPointF(c.x(), c.y() - half / 2 - 1);
        break;
      case Qt::DownArrow:
        glyph << QPointF(c.x() - half, c.y() - half / 2) << QPointF(c.x() + half, c.y() - half / 2)
              << QPointF(c.x(), c.y() + half / 2 + 1);
        break;
      case Qt::LeftArrow:
        glyph << QPointF(c.x() + half / 2, c.y() - half) << QPointF(c.x() + half / 2, c.y() + half)
              << QPointF(c.x() - half / 2 - 1, c.y());
        break;
      default:
        glyph << QPointF(c.x() - half / 2, c.y() - half) << QPointF(c.x() - half / 2, c.y() + half)
              << QPointF(c.x() + half / 2 + 1, c.y());
        break;
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kArrowGlyph);
    painter->drawPolygon(glyph);
    painter->setRenderHint(QPainter::Antialiasing, false);
  }

  static void draw_thumb(QPainter* painter, const QRect& r, bool vertical, bool down) {
    painter->fillRect(r, down ? kThumbDown : kThumb);
    painter->setPen(kEdge);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    // Three grip lines across the middle, where a long thumb is taken.
    const QPoint c = r.center();
    painter->setPen(kThumbGrip);
    const int reach = (vertical ? r.width() : r.height()) / 4;
    for (const int offset : {-3, 0, 3}) {
      if (vertical && r.height() > 12)
        painter->drawLine(c.x() - reach, c.y() + offset, c.x() + reach, c.y() + offset);
      else if (!vertical && r.width() > 12)
        painter->drawLine(c.x() + offset, c.y() - reach, c.x() + offset, c.y() + reach);
    }
  }
};

QStyle* setpoint_bar_style() {
  // One for the whole run, like the application's own style; it must outlive every bar.
  static QStyle* const style = new SetpointBarStyle;
  return style;
}

// The keys a focused bar takes: the arrows for a small step, Page Up and Page Down for a large
// one, toward the end they point to. Everything else goes on to the window.
bool is_bar_key(const QKeyEvent* event) {
  if (event->modifiers() & ~Qt::KeypadModifier) return false;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

SetpointBar::SetpointBar(const ScrollBar& model, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), model_(model) {
  setStyle(setpoint_bar_style());
  setTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  // The panel's bars know arrows, trough and thumb only: no menu of jumps to the ends.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setSingleStep(model.small_step());
  sync();
  connect(this, &QScrollBar::valueChanged, this,
          [this](int v) { operator_moved.notify(to_model(v)); });
  connect(this, &QScrollBar::sliderMoved, this, [this](int v) { show_preview(v); });
  connect(this, &QScrollBar::sliderReleased, this, [this] {
    preview_.clear();
    QToolTip::hideText();
  });
}

void SetpointBar::show_preview(int widget_value) {
  preview_ = QString::number(to_model(widget_value));
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  const QRect thumb =
      style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
  QToolTip::showText(mapToGlobal(QPoint(width() + 2, thumb.center().y())), preview_, this);
}

void SetpointBar::wheelEvent(QWheelEvent* event) {
  wheel_eighths_ += event->angleDelta().y();
  // 120 eighths of a degree make the usual notch.
  for (; wheel_eighths_ >= 120; wheel_eighths_ -= 120) triggerAction(SliderSingleStepSub);
  for (; wheel_eighths_ <= -120; wheel_eighths_ += 120) triggerAction(SliderSingleStepAdd);
  event->accept();
}

void SetpointBar::keyPressEvent(QKeyEvent* event) {
  if (is_bar_key(event)) {
    QScrollBar::keyPressEvent(event);  // moves the value: the change reaches operator_moved
    return;
  }
  event->ignore();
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
