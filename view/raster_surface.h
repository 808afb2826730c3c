#pragma once

#include <QFont>
#include <QImage>
#include <memory>

#include "panel/model/panel.h"
#include "panel/model/surface.h"

namespace fd {

// A picture surface whose drawing the window can show as an image.
class ImageSurface : public Surface {
 public:
  // What the window shows for this picture.
  virtual const QImage& image() const = 0;
};

// A picture surface that rasterises every drawing call into an image of the picture's inner
// size. The image is the persistent drawing: what is drawn stays until cleared, so the map and
// the profile accumulate their track. Text needs a QGuiApplication (the offscreen platform will
// do).
class RasterSurface final : public ImageSurface {
 public:
  explicit RasterSurface(const PictureDesign& design);

  int width_px() const override { return width_; }
  int height_px() const override { return height_; }
  void resize(int width_px, int height_px) override;
  void set_scale(double width, double height) override;

  void clear() override;
  void set_pixel(double x, double y, Rgb colour) override;
  void line(double x1, double y1, double x2, double y2, Rgb colour, int pen_px) override;
  void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) override;
  void text(double x, double y, std::string_view utf8, double size_pt, bool bold,
            Rgb colour) override;

  Rgb pixel(int x, int y) const override;
  unsigned long long revision() const override { return revision_; }
  SurfaceImage save_image() const override;
  void restore_image(const SurfaceImage& image) override;

  const QImage& image() const override { return image_; }

 private:
  // Device pixels per user unit, from the scale and the current size.
  double unit_x() const { return scale_width_ > 0 ? width_ / scale_width_ : 1.0; }
  double unit_y() const { return scale_height_ > 0 ? height_ / scale_height_ : 1.0; }

  QImage image_;
  // The image's size, kept at hand: asked for every tick, it would be a call into the toolkit.
  int width_ = 0;
  int height_ = 0;
  QColor background_;
  QFont font_;       // the picture's face; size and weight are set per text
  QFont text_font_;  // the face at the size and weight of the last text
  int text_pixel_size_ = 0;
  bool text_bold_ = false;
  int text_ascent_ = 0;
  double scale_width_ = 0;  // 0: no user scale, coordinates are pixels
  double scale_height_ = 0;
  unsigned long long revision_ = 0;
};

// Matches SurfaceFactory: a raster surface for every picture.
std::unique_ptr<Surface> make_raster_surface(const PictureDesign& design);

}  // namespace fd
