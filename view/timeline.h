#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "panel/model/observers.h"

namespace fd {

// A strip under the status line showing the time the marks cover, from the oldest to the
// present (at least kLeastSpan_ms, at most the last half hour), with a tick for each mark a
// rewind can go back to, so that each can be clicked from the flight's first seconds; the
// tooltip names the instant under the pointer and a click picks it. It is drawn outside the
// panel, so the panel's own pixels stay as they are.
class Timeline final : public QWidget {
 public:
  static constexpr std::int64_t kSpan_ms = 30 * 60 * 1000;
  static constexpr std::int64_t kLeastSpan_ms = 10 * 1000;

  explicit Timeline(QWidget* parent = nullptr);

  // The marks' instants, oldest first, and the present one, at the strip's right end.
  void show_marks(std::vector<std::int64_t> marks, std::int64_t now);
  const std::vector<std::int64_t>& marks() const { return marks_; }

  // Where an instant lies across the strip, and the instant at a place on it.
  int x_of(std::int64_t time) const;
  std::int64_t time_at(int x) const;
  // The time the strip spans now.
  std::int64_t span() const;
  // What the tooltip says with the pointer at `x`.
  QString words_at(int x) const;

  // A click on the strip, with the instant under it.
  Observers<std::int64_t> picked;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::int64_t start() const { return now_ - span(); }
  int usable_width() const { return width() > 1 ? width() - 1 : 1; }

  std::vector<std::int64_t> marks_;
  std::int64_t now_ = 0;
};

}  // namespace fd
