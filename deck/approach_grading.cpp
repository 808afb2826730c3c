/*
 * Grades an approach from the state each tick leaves: after_tick compares the altitude with the
 * last tick's end, judging the gate as the aircraft comes down through the gate height while still
 * in the air, and the touchdown as it reaches the ground from the air. Beam deviations are counted
 * in dots that shrink toward the threshold, as the beam narrows. A lesson sets the
 * StabilizedLimits members by name through the LimitItem table.
 */
#include "deck/approach_grading.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "approach/ils.h"
#include "core/units.h"

namespace fd {

namespace {

constexpr double kGearDown = 100;  // stan_podwozia fully down and locked
// The beam's half-widths at the far end, its full scale: two dots.
constexpr double kLateralHalfWidthAtFarEnd_px = 15;
constexpr double kVerticalHalfWidthAtFarEnd_m = 300;
constexpr double kDotsAtFullScale = 2;
// Over the threshold the beam narrows to nothing; a dot is never narrower than this share of it.
constexpr double kNearestBeamDistance_px = 1;

// Each item reaches its StabilizedLimits member through a pointer to member, with the lowest and
// highest values listed for it.
constexpr std::array kLimits{
    LimitItem{"gate_height", "height of the stabilized-approach gate above the runway [m]",
              &StabilizedLimits::gate_height_m, 1, 2000},
    LimitItem{"beam_dots",
              "largest distance from the localizer and the glide path at the gate "
              "[dots]",
              &StabilizedLimits::beam_dots, 0, 2},
    LimitItem{"approach_speed", "approach speed [km/h]", &StabilizedLimits::approach_speed_kmh, 100,
              600},
    LimitItem{"speed_below", "lowest speed at the gate under the approach speed [km/h]",
              &StabilizedLimits::speed_below_kmh, 0, 200},
    LimitItem{"speed_above", "highest speed at the gate over the approach speed [km/h]",
              &StabilizedLimits::speed_above_kmh, 0, 200},
    LimitItem{"gate_sink", "highest sink rate at the gate [m/s]", &StabilizedLimits::gate_sink_ms,
              0, 50},
    LimitItem{"landing_flaps", "landing flaps [deg]", &StabilizedLimits::landing_flaps, 0, 40},
    LimitItem{"touchdown_zone", "length of the touchdown zone past the threshold [m]",
              &StabilizedLimits::touchdown_zone_m, 0, 3125},
    LimitItem{"firm_sink", "highest sink rate at touchdown [m/s]", &StabilizedLimits::firm_sink_ms,
              0, 50},
    LimitItem{"wings_level", "largest bank at touchdown [deg]", &StabilizedLimits::wings_level_deg,
              0, 90},
};

}  // namespace

std::span<const LimitItem> limit_items() { return kLimits; }

const LimitItem* find_limit_item(std::string_view name) {
  for (const LimitItem& item : kLimits)
    if (item.name == name) return &item;
  return nullptr;
}

void ApproachGrading::reset() {
  // Copying the limits out before the default-constructed assignment keeps the lesson's limits
  // while the results, the tick count and the last-tick memory start over.
  const StabilizedLimits kept = limits_;
  *this = ApproachGrading();
  limits_ = kept;
}

void ApproachGrading::after_tick(const SimState& s) {
  ++ticks_;
  // Both flags are false on the first tick, as seen_ is false then, so that tick never judges a
  // gate or a touchdown.
  const bool was_above_gate = seen_ && last_altitude_m_ > limits_.gate_height_m;
  const bool was_airborne = seen_ && last_altitude_m_ > 0;
  // Each tick that comes down through the gate height and still ends in the air judges the gate,
  // replacing an earlier one; a tick that falls from above the gate straight to the ground judges
  // none.
  if (was_above_gate && s.wysokosc <= limits_.gate_height_m && s.wysokosc > 0) {
    gate_ = judge_gate(s);
    gate_tick_ = ticks_;
  }
  if (was_airborne && s.wysokosc <= 0) touchdown_ = judge_touchdown(s);
  seen_ = true;
  last_altitude_m_ = s.wysokosc;
  // Ground ticks leave last_bank_deg_ alone, so the touchdown uses s.dk from the last tick in the
  // air.
  if (s.wysokosc > 0) last_bank_deg_ = s.dk;
}

ApproachGrading::Gate ApproachGrading::judge_gate(const SimState& s) const {
  // d is the distance out from the threshold, at least one pixel so a dot never shrinks to zero
  // over or past it. Example: halfway out and 3 px off the centre line, a dot is 3.75 px and
  // localizer_dots is 0.8, inside the default one dot.
  const double d = std::max(map_x(s) - kBeamOriginX_px, kNearestBeamDistance_px);
  const double share = d / (kBeamFarEndX_px - kBeamOriginX_px);
  const double lateral_dot_px = kLateralHalfWidthAtFarEnd_px * share / kDotsAtFullScale;
  const double vertical_dot_m = kVerticalHalfWidthAtFarEnd_m * share / kDotsAtFullScale;
  Gate g;
  g.localizer_dots = (map_y(s) - kCentreLineY_px) / lateral_dot_px;
  g.glide_path_dots = (s.wysokosc - glide_slope_altitude(map_x(s))) / vertical_dot_m;
  g.speed_kmh = s.V * kKmhPerMps;
  // The panel's vertical speed is what the altitude advances by each tick, and the model counts
  // a tick as half a second (as it moves the map): the aircraft sinks twice as fast as it reads.
  g.sink_ms = -s.Vpionowa / kTickStep_s;
  g.on_localizer = std::fabs(g.localizer_dots) <= limits_.beam_dots;
  g.on_glide_path = std::fabs(g.glide_path_dots) <= limits_.beam_dots;
  g.speed_in_band = g.speed_kmh >= limits_.approach_speed_kmh - limits_.speed_below_kmh &&
                    g.speed_kmh <= limits_.approach_speed_kmh + limits_.speed_above_kmh;
  g.gear_down = s.stan_podwozia >= kGearDown;
  g.landing_flaps = s.klapy >= limits_.landing_flaps;
  g.sink_rate = g.sink_ms <= limits_.gate_sink_ms;
  return g;
}

ApproachGrading::Touchdown ApproachGrading::judge_touchdown(const SimState& s) const {
  Touchdown t;
  const double x = map_x(s);
  const double y = map_y(s);
  // Positive once past the threshold at kBeamOriginX_px, as the runway lies toward smaller map x.
  t.distance_m = (kBeamOriginX_px - x) * kMetresPerMapPixel;
  // The flight model zeroes the vertical speed on the ground: the last one flown counts.
  t.sink_ms = -s.touchdown_vs;
  t.bank_deg = last_bank_deg_;
  t.on_runway =
      x >= kRunwayLeftX_px && x <= kBeamOriginX_px && y >= kRunwayTopY_px && y <= kRunwayBottomY_px;
  t.in_zone = t.on_runway && t.distance_m <= limits_.touchdown_zone_m;
  t.below_firm_sink = t.sink_ms <= limits_.firm_sink_ms;
  t.wings_level = std::fabs(t.bank_deg) <= limits_.wings_level_deg;
  t.gear_down = s.stan_podwozia >= kGearDown;
  return t;
}

std::string_view ApproachGrading::grade() const {
  const bool stabilized = gate_ && gate_->stabilized();
  if (!touchdown_) {
    if (!gate_) return {};
    return stabilized ? "stabilized so far" : "unstabilized";
  }
  const Touchdown& t = *touchdown_;
  // Faults are checked worst first and the first found is the grade; with no gate judged,
  // stabilized is false, so such a landing grades "unstabilized" at best.
  if (!t.gear_down) return "gear up";
  if (!t.on_runway)
    return t.distance_m < 0 ? "landed short of the runway" : "landed off the runway";
  if (!t.below_firm_sink) return "landed too hard";
  if (!t.wings_level) return "landed with the wings not level";
  if (!stabilized) return "unstabilized";
  if (!t.in_zone) return "stabilized, landed long";
  return "stabilized, landed in the zone";
}

}  // namespace fd
