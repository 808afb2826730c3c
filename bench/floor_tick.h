#pragma once

// The main tick without its panel: the flight model's and the laws' own step functions, in the
// main tick's order, over the state alone. Steps 10, 11 and 14 (panel refresh, diagnostics
// print, window strip) are left out and the steps' views of the panel do nothing. What the real
// tick costs above this is the price of its panel. Being the same functions, it follows every
// change to a gain or an equation by itself; `state_differences` checks, before the benchmarks
// run, that it still flies the real tick's flight (a step added to the tick, or moved, shows
// there).

#include <string>
#include <string_view>

#include "approach/ils.h"
#include "approach/indicators.h"
#include "approach/stall_touchdown.h"
#include "approach/tower.h"
#include "autopilot/heading.h"
#include "autopilot/limiter_display.h"
#include "autopilot/trim.h"
#include "autopilot/vertical.h"
#include "core/flight_dynamics.h"
#include "core/fuel_flaps_gear.h"
#include "core/sim_state.h"
#include "core/state_fields.h"

namespace fd::bench {

// The steps' views of the panel with no panel behind them.
class NoPanel final : public LimiterDisplay, public SetpointSources, public StallIndicators {
 public:
  void show_signs() override {}
  void clear_signs() override {}
  void mark_local() override {}
  void show_stall_warning(bool) override {}
  void show_speed_window(SpeedWindowLook) override {}
  void hide_verdict() override {}
  void show_verdict(const char*) override {}
};

inline void floor_tick(SimState& s) {
  static NoPanel none;
  flight_dynamics_step(s);        // 1
  fuel_burn_step(s);              // 2
  heading_step(s);                // 3
  altitude_step(s);               // 4
  vertical_speed_step(s, none);   // 5
  elevator_step(s);               // 6
  glide_slope_step(s);            // 7
  localizer_step(s);              // 8
  trim_step(s);                   // 9
  ils_beam_detection(s, none);    // 12
  tower_request_step(s);          // 13
  stall_touchdown_step(s, none);  // 15
}

// The names of the parts in which two states differ, numbers compared exactly; empty when they
// are the same.
inline std::string state_differences(const SimState& a, const SimState& b) {
  std::string out;
  const auto differ = [&out](bool different, std::string_view name) {
    if (!different) return;
    if (!out.empty()) out += ", ";
    out += name;
  };
  for (const StateField& f : state_fields()) {
    const auto number = f.number();
    differ(number ? a.*number != b.*number : f.text(a) != f.text(b), f.name);
  }
  const auto same_rows = [](const DiagTable& x, const DiagTable& y) {
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (x[i].label.view() != y[i].label.view() || x[i].number != y[i].number ||
          x[i].pattern.view() != y[i].pattern.view() || x[i].shown_from != y[i].shown_from)
        return false;
    }
    return true;
  };
  differ(!same_rows(a.diag_left, b.diag_left), "diag_left");
  differ(!same_rows(a.diag_right, b.diag_right), "diag_right");
  differ(a.throttle_lever != b.throttle_lever, "throttle_lever");
  differ(a.vertical_range != b.vertical_range, "vertical_range");
  return out;
}

}  // namespace fd::bench
