#include "panel/charts.h"

#include <cmath>

namespace fd {

namespace {

constexpr int kMap = 1;
constexpr int kProfile = 2;
constexpr int kAttitude = 3;
constexpr int kFuelGauge = 7;

constexpr Rgb kTrack{0, 0, 0};
constexpr Rgb kRunway{0, 0, 0};
constexpr Rgb kBeam{0, 170, 0};
constexpr Rgb kGround{0, 0, 0};  // the attitude indicator's lower half
constexpr Rgb kCross{220, 220, 220};
constexpr Rgb kFuel{0, 100, 0};

// Runway box and lateral beam triangle, map pixels.
constexpr double kRunwayLeft = 5, kRunwayTop = 250, kRunwayRight = 55, kRunwayBottom = 252;
constexpr double kBeamOriginX = 55, kBeamOriginY = 251;
constexpr double kBeamFarX = 210, kBeamFarTopY = 235, kBeamFarBottomY = 265;
// Vertical beam at its far end, metres.
constexpr double kGlideUpperAt210_m = 1300, kGlideLowerAt210_m = 700;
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
  map.box(kRunwayLeft, kRunwayTop, kRunwayRight, kRunwayBottom, kRunway, false);
  map.line(kBeamOriginX, kBeamOriginY, kBeamFarX, kBeamFarTopY, kBeam, 1);
  map.line(kBeamOriginX, kBeamOriginY, kBeamFarX, kBeamFarBottomY, kBeam, 1);
  map.line(kBeamFarX, kBeamFarTopY, kBeamFarX, kBeamFarBottomY, kBeam, 1);
}

void draw_profile_figures(Surface& profile) {
  const double h = profile.height_px();
  const double upper = profile_y(h, kGlideUpperAt210_m);
  const double lower = profile_y(h, kGlideLowerAt210_m);
  profile.line(kBeamOriginX, h, kBeamFarX, upper, kBeam, 1);
  profile.line(kBeamOriginX, h, kBeamFarX, lower, kBeam, 1);
  profile.line(kBeamFarX, lower, kBeamFarX, upper, kBeam, 1);
}

void draw_track_points(Sim& sim) {
  const SimState& s = sim.s;
  sim.p.surface(kMap).set_pixel(map_x(s), map_y(s), kTrack);
  Surface& profile = sim.p.surface(kProfile);
  profile.set_pixel(map_x(s), profile_y(profile.height_px(), s.wysokosc), kTrack);
}

// Only the upper edge of the thick band shows on the small surface: the horizon, black below.
void draw_attitude(Sim& sim) {
  const SimState& s = sim.s;
  Surface& ai = sim.p.surface(kAttitude);
  const double bank_tan = std::sin(rad(s.dk)) / std::cos(rad(s.dk));
  const double centre_y =
      kHorizonCentreY + kPitchUnitsPerDeg * (0.5 * s.ster_wysokosci + 1.5 * s.kat_natarcia);
  ai.clear();
  ai.line(kHorizonLeftX, centre_y + kHorizonHalfSpan * bank_tan, kHorizonRightX,
          centre_y - kHorizonHalfSpan * bank_tan, kGround, kHorizonPenPx);
  ai.line(kCrossNear, kCrossCentre, kCrossFar, kCrossCentre, kCross, 1);
  ai.line(kCrossCentre, kCrossNear, kCrossCentre, kCrossFar, kCross, 1);
}

// More fuel than a full tank simply shows the gauge full.
void draw_fuel_gauge(Sim& sim) {
  Surface& gauge = sim.p.surface(kFuelGauge);
  const double w = gauge.width_px();
  const double h = gauge.height_px();
  gauge.clear();
  gauge.box(0, (1 - sim.s.zapas_paliwa / kFuelFull_kg) * h, w, h, kFuel, true);
}

}  // namespace

void chart_clearing(Sim& sim) {
  Surface& map = sim.p.surface(kMap);
  map.clear();
  draw_map_figures(map);
  Surface& profile = sim.p.surface(kProfile);
  profile.clear();
  draw_profile_figures(profile);
}

void chart_drawing(Sim& sim) {
  draw_track_points(sim);
  draw_attitude(sim);
  draw_fuel_gauge(sim);
}

}  // namespace fd
