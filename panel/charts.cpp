#include "panel/charts.h"

#include <cmath>

#include "core/units.h"
#include "panel/model/controls.h"

namespace fd {

namespace {

constexpr Rgb kTrack{0, 0, 0};
constexpr Rgb kRunway{0, 0, 0};
constexpr Rgb kBeam{0, 170, 0};
constexpr Rgb kGround{0, 0, 0};  // the attitude indicator's lower half
constexpr Rgb kCross{220, 220, 220};
constexpr Rgb kFuel{0, 100, 0};

// The profile spans 0 m at its bottom edge to this at its top edge.
constexpr double kProfileTop_m = 2500;

// Attitude indicator, in its 140 x 140 units.
constexpr double kHorizonCentreY = 170;
constexpr double kPitchUnitsPerDeg = 3;
constexpr double kHorizonLeftX = -40, kHorizonRightX = 180, kHorizonHalfSpan = 110;
constexpr int kHorizonPenPx = 150;
constexpr double kCrossCentre = 70, kCrossNear = 20, kCrossFar = 120;

constexpr double kFuelFull_kg = 23000;

double profile_y(double height_px, double altitude_m) {
  return height_px - height_px * altitude_m / kProfileTop_m;
}

void draw_map_figures(Surface& map) {
  // The runway ends at the threshold, where the beam starts.
  map.box(kRunwayLeftX_px, kRunwayTopY_px, kBeamOriginX_px, kRunwayBottomY_px, kRunway, false);
  map.line(kBeamOriginX_px, kCentreLineY_px, kBeamFarEndX_px, kBeamDrawnFarTopY_px, kBeam, 1);
  map.line(kBeamOriginX_px, kCentreLineY_px, kBeamFarEndX_px, kBeamDrawnFarBottomY_px, kBeam, 1);
  map.line(kBeamFarEndX_px, kBeamDrawnFarTopY_px, kBeamFarEndX_px, kBeamDrawnFarBottomY_px, kBeam,
           1);
}

void draw_profile_figures(Surface& profile) {
  const double h = profile.height_px();
  const double upper = profile_y(h, kGlideUpperAtFarEnd_m);
  const double lower = profile_y(h, kGlideLowerAtFarEnd_m);
  profile.line(kBeamOriginX_px, h, kBeamFarEndX_px, upper, kBeam, 1);
  profile.line(kBeamOriginX_px, h, kBeamFarEndX_px, lower, kBeam, 1);
  profile.line(kBeamFarEndX_px, lower, kBeamFarEndX_px, upper, kBeam, 1);
}

// Surfaces that keep no image are left out: nothing drawn on them could ever be seen.
void draw_track_points(const SimState& s, Panel& panel) {
  Surface& map = panel.surface(ctl::kMap);
  if (map.keeps_image()) map.set_pixel(map_x(s), map_y(s), kTrack);
  Surface& profile = panel.surface(ctl::kProfile);
  if (profile.keeps_image()) {
    profile.set_pixel(map_x(s), profile_y(profile.height_px(), s.wysokosc), kTrack);
  }
}

// Only the upper edge of the thick band shows on the small surface: the horizon, black below.
// The numbers: bank, elevator and angle of attack, in degrees.
void draw_attitude_from(Surface& ai, const WholeDrawing& drawing) {
  const auto& numbers = drawing.numbers;
  const double bank = numbers[0];
  // Level wings, most of a flight: the tangent of a zero bank is that zero, with its sign.
  const double bank_tan = bank == 0 ? rad(bank) : std::sin(rad(bank)) / std::cos(rad(bank));
  const double centre_y =
      kHorizonCentreY + kPitchUnitsPerDeg * (0.5 * numbers[1] + 1.5 * numbers[2]);
  ai.line(kHorizonLeftX, centre_y + kHorizonHalfSpan * bank_tan, kHorizonRightX,
          centre_y - kHorizonHalfSpan * bank_tan, kGround, kHorizonPenPx);
  ai.line(kCrossNear, kCrossCentre, kCrossFar, kCrossCentre, kCross, 1);
  ai.line(kCrossCentre, kCrossNear, kCrossCentre, kCrossFar, kCross, 1);
}

void draw_attitude(const SimState& s, Panel& panel) {
  Surface& ai = panel.surface(ctl::kAttitude);
  if (!ai.keeps_image()) return;  // the horizon's trigonometry only serves the picture
  ai.draw_whole({draw_attitude_from, {s.dk, s.ster_wysokosci, s.kat_natarcia, 0}, {}, nullptr, 3});
}

// More fuel than a full tank simply shows the gauge full. The number: the fuel in kg.
void draw_fuel_gauge_from(Surface& gauge, const WholeDrawing& drawing) {
  const double w = gauge.width_px();
  const double h = gauge.height_px();
  gauge.box(0, (1 - drawing.numbers[0] / kFuelFull_kg) * h, w, h, kFuel, true);
}

void draw_fuel_gauge(const SimState& s, Panel& panel) {
  Surface& gauge = panel.surface(ctl::kFuelGauge);
  if (!gauge.keeps_image()) return;
  gauge.draw_whole({draw_fuel_gauge_from, {s.zapas_paliwa, 0, 0, 0}, {}, nullptr, 1});
}

}  // namespace

void chart_clearing(Panel& panel) {
  Surface& map = panel.surface(ctl::kMap);
  map.clear();
  draw_map_figures(map);
  Surface& profile = panel.surface(ctl::kProfile);
  profile.clear();
  draw_profile_figures(profile);
}

void chart_drawing(const SimState& s, Panel& panel) {
  draw_track_points(s, panel);
  draw_attitude(s, panel);
  draw_fuel_gauge(s, panel);
}

}  // namespace fd
