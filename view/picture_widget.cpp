/*
 * Shows one picture of the panel model: `sync` moves, resizes, shows or hides the widget and asks
 * for a repaint only when the model's place, surface size, visibility or surface revision differ
 * from what it last applied. Painting draws the frame, fills the background and, for an image
 * surface, draws its image clipped to the inner area.
 */
#include "view/picture_widget.h"

#include <QPainter>
#include <cmath>

#include "view/look.h"
#include "view/raster_surface.h"

namespace fd {

PictureWidget::PictureWidget(const Picture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureWidget::sync() {
  const Surface& surface = *picture_.surface;
  const QRect place = to_px(picture_.design.place);
  // A 100 x 50 surface with a frame of `kPictureFramePx` = 1 gives a 102 x 52 widget at the design
  // place.
  const QRect geometry(place.topLeft(), QSize(surface.width_px() + 2 * kPictureFramePx,
                                              surface.height_px() + 2 * kPictureFramePx));
  // `first_` forces every step on the first sync, because the cached values start at defaults the
  // model may already match, such as hidden or revision 0.
  if (first_ || geometry != geometry_) {
    geometry_ = geometry;
    setGeometry(geometry);
  }
  if (first_ || picture_.design.visible != visible_) {
    visible_ = picture_.design.visible;
    setVisible(visible_);
  }
  if (first_ || surface.revision() != revision_) {
    revision_ = surface.revision();
    update();
  }
  first_ = false;
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(to_qcolor(kFrameColour));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect inner =
      rect().adjusted(kPictureFramePx, kPictureFramePx, -kPictureFramePx, -kPictureFramePx);
  painter.fillRect(inner, to_qcolor(picture_.design.background));
  // Only an image surface draws an image; any other surface shows just the background.
  if (const auto* raster = dynamic_cast<const ImageSurface*>(picture_.surface.get())) {
    // Drawn scaled (a window larger or smaller than the panel, a dense screen), the image is
    // smoothed unless each of its pixels covers a whole number of the screen's.
    const double scale = painter.deviceTransform().m11();
    // A scale of 2 keeps pixels sharp, while 1.5 is smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != std::round(scale));
    painter.setClipRect(inner);
    painter.drawImage(inner.topLeft(), raster->image());
  }
}

}  // namespace fd
