/*
 * Maps instants to pixels across a strip whose right end is now_ and whose left end lies span()
 * earlier. show_marks stores the marks and repaints only when they change. paintEvent draws a tick
 * for each mark through x_of and a bar at the present. Pointer moves and left clicks turn an x
 * back into an instant through time_at, for the tooltip and for the picked observers.
 */
#include "view/timeline.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "view/station_palette.h"
#include "view/status_line.h"

namespace fd {

namespace {
using namespace station_palette;
constexpr QColor kMark = kText;
constexpr QColor kNow = kAmber;
constexpr int kHeight_px = 12;
}  // namespace

Timeline::Timeline(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  setToolTip(words_at(0));
}

std::int64_t Timeline::span() const {
  // With no marks the span runs from zero. For example, now_ 25000 with the oldest mark at 5000
  // covers 20000, which lies within the clamp and so is the span.
  const std::int64_t covered = now_ - (marks_.empty() ? 0 : marks_.front());
  return std::clamp(covered, kLeastSpan_ms, kSpan_ms);
}

QString Timeline::words_at(int x) const {
  // To a tenth of a second: a pixel of the strip spans more than a millisecond.
  return QStringLiteral("%1: click to go back to the mark before")
      .arg(StatusLine::clock_words(
          std::max<std::int64_t>(std::llround(static_cast<double>(time_at(x)) / 100.0) * 100, 0)));
}

void Timeline::mouseMoveEvent(QMouseEvent* event) {
  const QString words = words_at(static_cast<int>(event->position().x()));
  setToolTip(words);
  QToolTip::showText(event->globalPosition().toPoint(), words, this);
  QWidget::mouseMoveEvent(event);
}

QSize Timeline::sizeHint() const { return {300, kHeight_px}; }
QSize Timeline::minimumSizeHint() const { return {30, kHeight_px}; }

void Timeline::show_marks(std::vector<std::int64_t> marks, std::int64_t now) {
  if (marks == marks_ && now == now_) return;
  marks_ = std::move(marks);
  now_ = now;
  update();
}

int Timeline::x_of(std::int64_t time) const {
  // For example, width 301 gives a usable width of 300; with start 5000 and span 20000, time 15000
  // lands at 10000 * 300 / 20000 = 150. now_ lands on the last pixel.
  return static_cast<int>(std::lround(static_cast<double>(time - start()) * usable_width() /
                                      static_cast<double>(span())));
}

std::int64_t Timeline::time_at(int x) const {
  return start() +
         std::llround(static_cast<double>(x) * static_cast<double>(span()) / usable_width());
}

void Timeline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  const int middle = height() / 2;
  painter.fillRect(0, middle - 1, width(), 2, kTrack);
  painter.setPen(kMark);
  for (std::int64_t mark : marks_) {
    const int x = x_of(mark);
    // Marks older than start() fall left of the strip and are skipped.
    if (x >= 0) painter.drawLine(x, 2, x, height() - 3);
  }
  painter.fillRect(x_of(now_) - 1, 0, 2, height(), kNow);
}

void Timeline::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  event->accept();
  picked.notify(time_at(static_cast<int>(event->position().x())));
}

}  // namespace fd
