#include "panel/window_strip.h"

#include "panel/model/controls.h"

namespace fd {

namespace {

constexpr Rgb kInk{0, 0, 0};
constexpr int kFramePenPx = 20;

struct Words {
  double x, y;
  const char* text;
};
constexpr double kFogSize_pt = 25;
constexpr Words kFog[] = {{140, 2, "Fog"}, {250, 13, "outside"}, {500, 5, "the window"}};
constexpr double kHeadingSize_pt = 12;
constexpr Words kTowerHeading{750, 10, "Tower request"};
constexpr double kRequestSize_pt = 16;
constexpr double kRequestX = 780, kRequestY = 28;

// The windscreen's frame: both sides, the sill and the centre post; the top is left open.
void draw_frame(Surface& strip) {
  const double w = strip.width_px();
  const double h = strip.height_px();
  strip.line(0, 0, 0, h, kInk, kFramePenPx);
  strip.line(w, 0, w, h, kInk, kFramePenPx);
  strip.line(w, h, 0, h, kInk, kFramePenPx);
  strip.line(w / 2, 0, w / 2, h, kInk, kFramePenPx);
}

}  // namespace

void window_strip_step(const SimState& s, Panel& panel) {
  Picture& picture = panel.picture[ctl::kWindowStrip];
  Surface& strip = *picture.surface;
  // Only the tower's request changes: the rest is the same frame and words every tick.
  if (picture.drawn_revision == strip.revision() && picture.drawn_from == s.zadanie_kursu) return;
  strip.clear();
  draw_frame(strip);
  for (const Words& words : kFog)
    strip.text(words.x, words.y, words.text, kFogSize_pt, false, kInk);
  strip.text(kTowerHeading.x, kTowerHeading.y, kTowerHeading.text, kHeadingSize_pt, false, kInk);
  strip.text(kRequestX, kRequestY, s.zadanie_kursu, kRequestSize_pt, true, kInk);
  picture.drawn_from = s.zadanie_kursu;
  picture.drawn_revision = strip.revision();
}

}  // namespace fd
