/*
 * A drawing surface for tests that records what a step drew instead of drawing it. clear() counts
 * itself and forgets the texts, text() appends a DrawnText, and every drawing call bumps a
 * revision counter, while pixel reads are always black. make_recording_surface sizes one to a
 * design's inner area, and recorded() casts a sim's picture back to one so a test can read its
 * texts.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "deck/sim.h"
#include "deck/steps.h"
#include "panel/model/panel.h"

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

// A surface that remembers its clears and texts, so a test can see what a step drew.
class RecordingSurface final : public Surface {
 public:
  RecordingSurface(int width_px, int height_px) : width_(width_px), height_(height_px) {}
  int width_px() const override { return width_; }
  int height_px() const override { return height_; }
  // Changes only the size: the texts, the clear count and the revision stay as they were.
  void resize(int w, int h) override { width_ = w, height_ = h; }
  void set_scale(double, double) override {}
  void clear() override {
    ++clears;
    texts.clear();
    // Every clear and every drawing call moves the revision, so a test can tell whether a step
    // drew at all even when it drew no text.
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
  // Nothing is kept per pixel, so a test can check texts and revisions here but not colours.
  Rgb pixel(int, int) const override { return kBlack; }
  unsigned long long revision() const override { return revision_; }

  int clears = 0;
  std::vector<DrawnText> texts;  // since the last clear

 private:
  int width_;
  int height_;
  unsigned long long revision_ = 0;
};

inline std::unique_ptr<Surface> make_recording_surface(const PictureDesign& design) {
  return std::make_unique<RecordingSurface>(design.inner_width_px(), design.inner_height_px());
}

inline RecordingSurface& recorded(Sim& sim, int picture) {
  // The reference form of dynamic_cast throws std::bad_cast when the picture's surface was not
  // made by make_recording_surface.
  return dynamic_cast<RecordingSurface&>(sim.p.surface(picture));
}

}  // namespace fd::testing
