#pragma once

#include <QWidget>

#include "panel/model/panel.h"

namespace fd {

// One picture of the panel: its surface's image inside a one-pixel flat frame. The widget's
// inner area follows the surface's size, so a surface resized by the program resizes the
// picture. A surface that keeps no image shows its background.
class PictureWidget final : public QWidget {
 public:
  PictureWidget(const Picture& picture, QWidget* parent);

  // Brings the widget to the model: place, size and visibility, and a repaint when the
  // surface's drawing changed.
  void sync();

  unsigned long long shown_revision() const { return revision_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Picture& picture_;
  QRect geometry_;
  bool visible_ = false;
  unsigned long long revision_ = 0;
  bool first_ = true;
};

}  // namespace fd
