#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sim_state.h"

namespace fd {

// What an instructor asks of an approach, after the stabilized-approach criteria airlines and
// flight-safety bodies publish (Flight Safety Foundation, ALAR Briefing Note 7.1, "Stabilized
// Approach"; FAA AC 120-71B): by a gate height above the runway the aircraft is within one dot
// of the localizer and the glide path, at the approach speed or up to 20 kt above it, in the
// landing configuration, descending no faster than 1000 ft/min (on a 3° path); then it touches down
// on the runway, in its touchdown zone (the first 3000 ft, FAA AIM 2-3-3), below a firm-landing
// sink rate and with the wings level. A lesson sets any of these with `limit NAME VALUE`.
struct StabilizedLimits {
  double gate_height_m = 300;  // 1000 ft above the runway, the gate in cloud
  // Full scale on the panel is the edge of the beam as the map draws it: two dots.
  double beam_dots = 1;
  double approach_speed_kmh = 250;  // this aircraft's approach speed, as the lessons fly it
  double speed_below_kmh = 9;       // 5 kt under the approach speed
  double speed_above_kmh = 37;      // 20 kt over it
  // 1000 ft/min on a 3° glide path; this runway's is 5.9° (6.45 m up a map pixel of 62.5 m), on
  // which the approach speed sinks about 7 m/s: the limit scales with it, 2000 ft/min.
  double gate_sink_ms = 10.2;
  double landing_flaps = 40;      // the flaps' landing setting, fully down
  double touchdown_zone_m = 914;  // 3000 ft past the threshold
  double firm_sink_ms = 4;        // beyond it the panel calls the landing hard
  double wings_level_deg = 5;     // more bank than this puts a wing tip or a pod near the runway
};

// One limit a lesson may set, by name (`limit approach_speed 230`).
struct LimitItem {
  std::string_view name;
  std::string_view words;  // what it is, with its unit
  double StabilizedLimits::*value;
  double lowest;
  double highest;
};
std::span<const LimitItem> limit_items();
const LimitItem* find_limit_item(std::string_view name);

// The approach graded as an instructor grades it, beside the panel's verdict and never changing
// the flight: the gate is the first tick that ends at or below the gate height having ended the
// one before above it; the touchdown the first tick that ends on the ground after one in the air.
class ApproachGrading {
 public:
  void after_tick(const SimState& s);
  // Another flight: nothing graded yet; the lesson's limits stay.
  void reset();

  StabilizedLimits& limits() { return limits_; }
  const StabilizedLimits& limits() const { return limits_; }

  // At the gate: how far off each beam, in dots (toward growing map y, and above the glide
  // path, positive), the speed and the sink rate, and each criterion.
  struct Gate {
    double localizer_dots = 0;
    double glide_path_dots = 0;
    double speed_kmh = 0;
    double sink_ms = 0;  // positive descending
    bool on_localizer = false;
    bool on_glide_path = false;
    bool speed_in_band = false;
    bool gear_down = false;
    bool landing_flaps = false;
    bool sink_rate = false;
    bool stabilized() const {
      return on_localizer && on_glide_path && speed_in_band && gear_down && landing_flaps &&
             sink_rate;
    }
  };
  struct Touchdown {
    double distance_m = 0;  // past the threshold, negative short of it
    double sink_ms = 0;     // positive descending
    double bank_deg = 0;
    bool on_runway = false;
    bool in_zone = false;
    bool below_firm_sink = false;
    bool wings_level = false;
    bool gear_down = false;
  };
  const std::optional<Gate>& gate() const { return gate_; }
  const std::optional<Touchdown>& touchdown() const { return touchdown_; }
  std::optional<std::int64_t> gate_at_tick() const { return gate_tick_; }

  // The grade in a few words, the worst fault first: "gear up", "landed short of the runway",
  // "landed off the runway", "landed too hard", "landed with the wings not level",
  // "unstabilized", "stabilized, landed long", "stabilized, landed in the zone"; before the
  // touchdown "unstabilized" or "stabilized so far" once the gate is passed; empty before that.
  std::string_view grade() const;
  // Whether anything has been graded yet.
  bool graded() const { return gate_ || touchdown_; }

 private:
  Gate judge_gate(const SimState& s) const;
  Touchdown judge_touchdown(const SimState& s) const;

  StabilizedLimits limits_;
  std::optional<Gate> gate_;
  std::optional<Touchdown> touchdown_;
  std::optional<std::int64_t> gate_tick_;
  std::int64_t ticks_ = 0;
  // The last tick's end, to see the gate and the ground being reached.
  bool seen_ = false;
  double last_altitude_m_ = 0;
  double last_bank_deg_ = 0;
};

}  // namespace fd
