#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "deck/sim.h"
#include "panel/model/controls.h"
#include "panel/model/panel.h"
#include "panel/model/surface.h"

namespace fd::testing {

// One text drawn on a surface.
struct DrawnText {
  double x = 0;
  double y = 0;
  std::string text;
  double size_pt = 0;
  bool bold = false;
  Rgb colour;
};

// A picture surface for tests: it keeps no image but remembers what a step did to it, its
// scale, its clears and the texts drawn since the last clear. A pixel read answers with the
// coordinates and the picture's number, so a test sees which surface was read and where.
class FakeSurface final : public Surface {
 public:
  explicit FakeSurface(const PictureDesign& design)
      : number_(design.number),
        width_(design.inner_width_px()),
        height_(design.inner_height_px()) {}

  int width_px() const override { return width_; }
  int height_px() const override { return height_; }
  void resize(int w, int h) override { width_ = w, height_ = h; }
  void set_scale(double w, double h) override { scale_w = w, scale_h = h; }
  void clear() override {
    ++clears;
    ++clears_of_picture()[number_];
    texts.clear();
    ++revision_;
  }
  void set_pixel(double, double, Rgb) override { ++revision_; }
  void line(double, double, double, double, Rgb, int) override { ++revision_; }
  void box(double, double, double, double, Rgb, bool) override { ++revision_; }
  void text(double x, double y, std::string_view utf8, double size_pt, bool bold,
            Rgb colour) override {
    texts.push_back({x, y, std::string(utf8), size_pt, bold, colour});
    ++revision_;
  }
  Rgb pixel(int x, int y) const override {
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
            static_cast<std::uint8_t>(number_)};
  }
  unsigned long long revision() const override { return revision_; }

  // Clears per picture number over every fake surface made so far: the count outlives a
  // simulation that a test cannot reach, such as the batch tool's.
  static std::array<int, ctl::kLastPicture + 1>& clears_of_picture() {
    static std::array<int, ctl::kLastPicture + 1> counts{};
    return counts;
  }

  int clears = 0;
  std::vector<DrawnText> texts;  // since the last clear
  double scale_w = 0;
  double scale_h = 0;

 private:
  int number_;
  int width_;
  int height_;
  unsigned long long revision_ = 0;
};

// Matches SurfaceFactory: a fake surface for every picture.
inline std::unique_ptr<Surface> make_fake_surface(const PictureDesign& design) {
  return std::make_unique<FakeSurface>(design);
}

// The fake behind one of the simulation's pictures.
inline FakeSurface& drawn(Sim& sim, int picture) {
  return dynamic_cast<FakeSurface&>(sim.p.surface(picture));
}

}  // namespace fd::testing
