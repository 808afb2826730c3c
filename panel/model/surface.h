#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "panel/model/color.h"

namespace fd {

// What a saved flight keeps of a surface: its size, its user scale (0 x 0: none) and, for a
// surface that keeps an image, its pixels row by row (empty when it keeps none).
struct SurfaceImage {
  int width = 0;
  int height = 0;
  double scale_width = 0;
  double scale_height = 0;
  std::vector<Rgb> pixels;
};

class Surface;

// A picture drawn whole by a function of a few numbers, a short text and what `context` points
// to: the surface is cleared, then `draw(surface, drawing)` makes `calls` drawing calls. What the
// context holds must stay as it is until the surface is next cleared.
struct WholeDrawing {
  using Function = void (*)(Surface& surface, const WholeDrawing& drawing);
  Function draw = nullptr;
  std::array<double, 4> numbers{};
  std::string_view letters;
  const void* context = nullptr;
  int calls = 0;
};

// A picture surface's drawing operations. Coordinates are in the surface's user units: pixels
// of its inner area, unless a scale was set (the attitude indicator draws in 140 x 140 units).
// Pen widths are in pixels whatever the scale. Text is placed by its top-left corner.
class Surface {
 public:
  virtual ~Surface() = default;

  // Inner size in pixels; resize keeps the scale's units.
  virtual int width_px() const = 0;
  virtual int height_px() const = 0;
  virtual void resize(int width_px, int height_px) = 0;
  // A user scale of `width` x `height` units with its origin at the top-left corner.
  virtual void set_scale(double width, double height) = 0;

  virtual void clear() = 0;
  virtual void set_pixel(double x, double y, Rgb colour) = 0;
  virtual void line(double x1, double y1, double x2, double y2, Rgb colour, int pen_px) = 0;
  virtual void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) = 0;
  virtual void text(double x, double y, std::string_view utf8, double size_pt, bool bold,
                    Rgb colour) = 0;
  // Clears the surface and draws the drawing, or, for a surface that draws only when read, keeps
  // it and draws it then. Either way the revision moves on by the clear and the calls.
  void draw_whole(const WholeDrawing& drawing) {
    if (keep_whole(drawing)) return;
    clear();
    drawing.draw(*this, drawing);
  }

  // The colour of one pixel, in pixel coordinates; a surface that keeps no image answers with
  // its background.
  virtual Rgb pixel(int x, int y) const = 0;
  // Counts drawing calls so views know when to repaint.
  virtual unsigned long long revision() const = 0;
  // False for a surface that keeps no image: what is drawn on it can never be seen, so a caller
  // may leave out work whose only use is what it draws. Not virtual: asked several times a tick.
  bool keeps_image() const { return keeps_image_; }

  // The surface as a saved flight keeps it, and back. Restoring an image without pixels leaves
  // the surface cleared; pixels of the wrong count are ignored.
  virtual SurfaceImage save_image() const { return {width_px(), height_px(), 0, 0, {}}; }
  virtual void restore_image(const SurfaceImage& image) {
    resize(image.width, image.height);
    clear();
  }

 protected:
  Surface() = default;
  explicit Surface(bool keeps_image) : keeps_image_(keeps_image) {}

  // Keeps a whole drawing to draw when read, counting its clear and calls; false: not taken.
  virtual bool keep_whole(const WholeDrawing& /*drawing*/) { return false; }

 private:
  bool keeps_image_ = true;
};

// Keeps the size and scale but draws nothing: for headless runs that need no pictures.
class NullSurface final : public Surface {
 public:
  NullSurface(int width_px, int height_px, Rgb background)
      : Surface(false), width_(width_px), height_(height_px), background_(background) {}
  int width_px() const override { return width_; }
  int height_px() const override { return height_; }
  void resize(int w, int h) override { width_ = w, height_ = h; }
  void set_scale(double w, double h) override { scale_width_ = w, scale_height_ = h; }
  void clear() override { ++revision_; }
  void set_pixel(double, double, Rgb) override { ++revision_; }
  void line(double, double, double, double, Rgb, int) override { ++revision_; }
  void box(double, double, double, double, Rgb, bool) override { ++revision_; }
  void text(double, double, std::string_view, double, bool, Rgb) override { ++revision_; }
  Rgb pixel(int, int) const override { return background_; }
  unsigned long long revision() const override { return revision_; }
  SurfaceImage save_image() const override {
    return {width_, height_, scale_width_, scale_height_, {}};
  }
  void restore_image(const SurfaceImage& image) override {
    width_ = image.width, height_ = image.height;
    scale_width_ = image.scale_width, scale_height_ = image.scale_height;
    ++revision_;
  }

 private:
  int width_;
  int height_;
  double scale_width_ = 0;
  double scale_height_ = 0;
  Rgb background_;
  unsigned long long revision_ = 0;
};

// Makes the surface for a picture; the headless default makes null surfaces, the Qt side
// installs one that rasterises.
struct PictureDesign;
using SurfaceFactory = std::unique_ptr<Surface> (*)(const PictureDesign&);

}  // namespace fd
