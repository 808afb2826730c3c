#include "approach/ils.h"

#include <cmath>

#include "core/units.h"

namespace fd {

namespace {

constexpr double kWindowNearX_px = 50;  // the longitudinal window opens a little short of 55
constexpr double kHalfWidthAtFarEnd_px = 15;
constexpr double kBeamLength_px = kBeamFarEndX_px - kBeamOriginX_px;  // 155
constexpr double kLateralMargin_px = 2;
constexpr double kVerticalMargin_m = 4;
// Glide slope: 1000 m over 155 px (1000/155 and 55000/155).
constexpr double kGlideSlopePerPx_m = 6.451612903225806;
constexpr double kGlideSlopeOffset_m = 354.83870967741933;
// Half the beam's height: 300 m at the far end, 0 at the origin (16500/155).
constexpr double kHalfHeightAtFarEnd_m = 300;
constexpr double kHalfHeightOffset_m = 106.45161290322581;
constexpr double kGlideSlopeFloor_m = -2;  // over the runway the setpoint stays just below ground
// Offset from the centre line (px) that gives 45 degrees of intercept.
constexpr double kInterceptScale_px = 10;
constexpr double kRunwayCourse_deg = 270;

BeamCheck check(bool inside) { return inside ? BeamCheck::Yes : BeamCheck::No; }

double vertical_half_width(double mx) {
  return kHalfHeightAtFarEnd_m * mx / kBeamLength_px - kHalfHeightOffset_m;
}

}  // namespace

double glide_slope_altitude(double mx) { return kGlideSlopePerPx_m * mx - kGlideSlopeOffset_m; }

void ils_beam_detection(SimState& s, SetpointSources& sources) {
  const double mx = map_x(s);
  const double my = map_y(s);
  const double h = s.wysokosc;

  const double d = mx - kBeamOriginX_px;
  const double lateral = kHalfWidthAtFarEnd_px * d / kBeamLength_px + kLateralMargin_px;
  s.zgodaILS_Y = check(kCentreLineY_px - lateral < my && my < kCentreLineY_px + lateral);
  s.zgodaILS_X = check(kWindowNearX_px < mx && mx < kBeamFarEndX_px);
  const double g = glide_slope_altitude(mx);
  const double w = vertical_half_width(mx);
  s.zgodaILS_Z = check(g - w - kVerticalMargin_m < h && h < g + w + kVerticalMargin_m);

  // A transmitter that is off is detected nowhere.
  if (s.conditions.failures.ils) s.zgodaILS_X = BeamCheck::No;
  if (s.zgodaILS_X == BeamCheck::No || s.zgodaILS_Y == BeamCheck::No ||
      s.zgodaILS_Z == BeamCheck::No) {
    s.stan_wiazki_ILS = Beam::NotDetected;
    // Near the threshold the beam can end in the tick that first goes below the let-go height,
    // before the autothrottle sees the approach there.
    if (s.stan_auto_reg_ILS_wysokosci == Mode::Auto && h < kIlsLetGoAltitude_m)
      s.stan_auto_reg_prekosci = Mode::Manual;
    s.stan_auto_reg_ILS_wysokosci = Mode::Manual;
    sources.mark_local();
  } else {
    s.stan_wiazki_ILS = Beam::Active;
  }
}

void glide_slope_step(SimState& s) {
  double g = glide_slope_altitude(map_x(s));
  if (g <= kGlideSlopeFloor_m) g = kGlideSlopeFloor_m;
  if (s.stan_auto_reg_ILS_wysokosci != Mode::Auto) return;

  // Only ever down the slope: below it the aircraft holds its altitude until the slope comes down.
  if (s.wysokosc >= g) s.wysokosc_wartosc_zadana = setpoint_value(g, kAltitudeRange);
  if (s.wysokosc <= 0) {
    s.stan_auto_reg_ILS_wysokosci = Mode::Manual;
    s.stan_auto_reg_prekosci = Mode::Manual;
  }
}

void localizer_step(SimState& s) {
  const double my = map_y(s);
  // On the centre line the law tends to the runway course from both sides.
  double c = kRunwayCourse_deg;
  if (my > kCentreLineY_px || my < kCentreLineY_px) {
    const double r = (my - kCentreLineY_px) / kInterceptScale_px;
    c = kRunwayCourse_deg + std::atan(r) * kDegPerRad;
  }
  if (s.stan_auto_reg_ILS_wysokosci == Mode::Auto)
    s.kurs_wartosc_zadana = setpoint_value(c, kCourseRange);
}

}  // namespace fd
