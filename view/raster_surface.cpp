#include "view/raster_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <string>

#include "view/look.h"
#include "view/vector_state.h"

namespace fd {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;  // the panel is laid out for a 96-dpi screen
constexpr int kMaxSidePx = 16384;                // guards the allocation against absurd sizes
constexpr int kMaxPenPx = 4096;
constexpr int kMaxTextPx = 1000;
// Beyond this many pixels off the image nothing can show; such coordinates are dropped or
// clipped before they reach the rasteriser, whose fixed-point arithmetic would overflow.
constexpr double kFarOffPx = 1.0e6;

Rgb to_rgb(QRgb c) {
  return Rgb{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
             static_cast<std::uint8_t>(qBlue(c))};
}

// A device coordinate turned into a pixel index: the pixel whose square contains the point, so
// a point just above or left of the surface never lands on its first row or column.
int to_index(double device) { return static_cast<int>(std::floor(device)); }

// Clips the segment to the rectangle [lo_x, hi_x] x [lo_y, hi_y] (Liang-Barsky); false when
// nothing of it lies inside.
bool clip_segment(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y,
                  double hi_x, double hi_y) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double t0 = 0;
  double t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  const double sx = x1;
  const double sy = y1;
  x1 = sx + t0 * dx;
  y1 = sy + t0 * dy;
  x2 = sx + t1 * dx;
  y2 = sy + t1 * dy;
  return true;
}

}  // namespace

RasterSurface::RasterSurface(const PictureDesign& design)
    : image_(std::clamp(design.inner_width_px(), 0, kMaxSidePx),
             std::clamp(design.inner_height_px(), 0, kMaxSidePx), QImage::Format_RGB32),
      background_(to_qcolor(design.background)),
      font_(face_font(design.font_face, DefaultFace::Plain)) {
  const AfterRasterWork clean;
  image_.fill(background_);
  width_ = image_.width();
  height_ = image_.height();
}

void RasterSurface::resize(int width_px, int height_px) {
  const AfterRasterWork clean;
  width_px = std::clamp(width_px, 0, kMaxSidePx);
  height_px = std::clamp(height_px, 0, kMaxSidePx);
  if (width_px == width_ && height_px == height_) return;
  // Keep what was drawn where it was; the new area shows the background.
  QImage grown(width_px, height_px, QImage::Format_RGB32);
  grown.fill(background_);
  if (!grown.isNull() && !image_.isNull()) {
    QPainter painter(&grown);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(grown);
  width_ = image_.width();
  height_ = image_.height();
  ++revision_;
}

void RasterSurface::set_scale(double width, double height) {
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return;
  scale_width_ = width;
  scale_height_ = height;
}

void RasterSurface::clear() {
  const AfterRasterWork clean;
  image_.fill(background_);
  ++revision_;
}

void RasterSurface::set_pixel(double x, double y, Rgb colour) {
  ++revision_;
  const double dx = x * unit_x();
  const double dy = y * unit_y();
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) return;
  image_.setPixel(to_index(dx), to_index(dy), qRgb(colour.r, colour.g, colour.b));
}

void RasterSurface::line(double x1, double y1, double x2, double y2, Rgb colour, int pen_px) {
  const AfterRasterWork clean;
  ++revision_;
  if (image_.isNull()) return;
  const int pen = std::clamp(pen_px, 1, kMaxPenPx);
  double ax = x1 * unit_x();
  double ay = y1 * unit_y();
  double bx = x2 * unit_x();
  double by = y2 * unit_y();
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
    return;
  }
  // Only the part that can touch the image is handed on, whatever the ends' distance.
  const double margin = pen + 2.0;
  if (!clip_segment(ax, ay, bx, by, -margin, -margin, image_.width() + margin,
                    image_.height() + margin)) {
    return;
  }
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A thick pen draws with round ends, so a short line is a round dot of the pen's width.
  painter.setPen(QPen(to_qcolor(colour), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (pen == 1) {
    painter.drawLine(QPoint(to_index(ax), to_index(ay)), QPoint(to_index(bx), to_index(by)));
  } else if (ax == bx && ay == by) {
    painter.drawPoint(QPointF(ax, ay));  // a line of no length still leaves the pen's dot
  } else {
    painter.drawLine(QPointF(ax, ay), QPointF(bx, by));
  }
}

void RasterSurface::box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) {
  const AfterRasterWork clean;
  ++revision_;
  if (image_.isNull()) return;
  const double ax = x1 * unit_x();
  const double ay = y1 * unit_y();
  const double bx = x2 * unit_x();
  const double by = y2 * unit_y();
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
    return;
  }
  // Sides beyond the image are pulled to just outside it, where they still show nothing.
  const auto column = [this](double d) {
    return to_index(std::clamp(d, -2.0, image_.width() + 1.0));
  };
  const auto row = [this](double d) {
    return to_index(std::clamp(d, -2.0, image_.height() + 1.0));
  };
  const int left = std::min(column(ax), column(bx));
  const int right = std::max(column(ax), column(bx));
  const int top = std::min(row(ay), row(by));
  const int bottom = std::max(row(ay), row(by));
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Both corners belong to the box, as they do to its outline.
  if (filled) {
    painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), to_qcolor(colour));
  } else {
    painter.setPen(QPen(to_qcolor(colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(left, top, right - left, bottom - top));
  }
}

void RasterSurface::text(double x, double y, std::string_view utf8, double size_pt, bool bold,
                         Rgb colour) {
  const AfterRasterWork clean;
  ++revision_;
  if (image_.isNull() || utf8.empty()) return;
  const double dx = x * unit_x();
  const double dy = y * unit_y();
  if (!std::isfinite(dx) || !std::isfinite(dy) || std::abs(dx) > kFarOffPx ||
      std::abs(dy) > kFarOffPx || !std::isfinite(size_pt)) {
    return;
  }
  const int pixel_size =
      std::clamp(static_cast<int>(std::lround(size_pt * kPixelsPerPoint)), 1, kMaxTextPx);
  if (pixel_size != text_pixel_size_ || bold != text_bold_) {
    // Resolving a font is the slow part of printing; a picture keeps to one or two sizes.
    text_font_ = font_;
    text_font_.setPixelSize(pixel_size);
    text_font_.setBold(bold);
    text_ascent_ = QFontMetrics(text_font_).ascent();
    text_pixel_size_ = pixel_size;
    text_bold_ = bold;
  }
  QPainter painter(&image_);
  painter.setFont(text_font_);
  painter.setPen(to_qcolor(colour));
  // The position is the text cell's top-left corner; Qt places text by its baseline.
  painter.drawText(QPointF(dx, dy + text_ascent_),
                   QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

Rgb RasterSurface::pixel(int x, int y) const {
  return to_rgb(image_.valid(x, y) ? image_.pixel(x, y) : background_.rgb());
}

SurfaceImage RasterSurface::save_image() const {
  SurfaceImage saved{image_.width(), image_.height(), scale_width_, scale_height_, {}};
  saved.pixels.reserve(static_cast<std::size_t>(image_.width()) * image_.height());
  for (int y = 0; y < image_.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    for (int x = 0; x < image_.width(); ++x) saved.pixels.push_back(to_rgb(row[x]));
  }
  return saved;
}

void RasterSurface::restore_image(const SurfaceImage& saved) {
  const AfterRasterWork clean;
  resize(saved.width, saved.height);
  const bool scaled = saved.scale_width > 0 && saved.scale_height > 0;
  scale_width_ = scaled ? saved.scale_width : 0;
  scale_height_ = scaled ? saved.scale_height : 0;
  image_.fill(background_);
  ++revision_;
  const std::size_t w = static_cast<std::size_t>(image_.width());
  if (saved.pixels.size() != w * static_cast<std::size_t>(image_.height())) return;
  for (int y = 0; y < image_.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (std::size_t x = 0; x < w; ++x) {
      const Rgb c = saved.pixels[static_cast<std::size_t>(y) * w + x];
      row[x] = qRgb(c.r, c.g, c.b);
    }
  }
}

std::unique_ptr<Surface> make_raster_surface(const PictureDesign& design) {
  return std::make_unique<RasterSurface>(design);
}

}  // namespace fd
