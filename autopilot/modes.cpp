/*
 * Flips the autopilot's mode flags in answer to the panel's buttons. Speed and course simply swap
 * Auto and Manual. The approach, vertical-speed and altitude toggles also set the related loops,
 * leaving a combination that elevator_step and vertical_speed_step act on.
 */
#include "autopilot/modes.h"

namespace fd {

namespace {
// Entering vertical-speed mode starts from level flight.
constexpr int kVerticalSpeedEntrySetpoint_mps = 0;

// Any mode other than Auto, Waiting and Active included, flips to Auto.
Mode flip(Mode mode) { return mode == Mode::Auto ? Mode::Manual : Mode::Auto; }
}  // namespace

void toggle_speed_mode(SimState& s) { s.stan_auto_reg_prekosci = flip(s.stan_auto_reg_prekosci); }

void toggle_course_mode(SimState& s) { s.stan_auto_reg_kursu = flip(s.stan_auto_reg_kursu); }

void toggle_ils_approach(SimState& s) {
  if (s.stan_auto_reg_ILS_wysokosci == Mode::Auto) {
    // Dropping the approach clears only its own flag; heading and altitude hold stay engaged.
    s.stan_auto_reg_ILS_wysokosci = Mode::Manual;
  } else {
    // The approach needs heading and altitude hold with the limiter waiting; speed stays as set.
    s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
    s.stan_auto_reg_kursu = Mode::Auto;
    s.stan_auto_regulatora_wysokosci = Mode::Auto;
    s.stan_auto_regulatora_opadania = Mode::Waiting;
  }
}

void toggle_vertical_speed_mode(SimState& s) {
  if (s.stan_auto_regulatora_opadania == Mode::Auto) {
    s.stan_auto_regulatora_opadania = Mode::Manual;
    // Leaving vertical-speed mode also drops altitude hold.
    s.stan_auto_regulatora_wysokosci = Mode::Manual;
  } else {
    s.stan_auto_regulatora_opadania = Mode::Auto;
    s.stan_auto_regulatora_wysokosci = Mode::Manual;
    s.opadanie_wartosc_zadana = setpoint_value(kVerticalSpeedEntrySetpoint_mps, s.vertical_range);
  }
}

void toggle_altitude_mode(SimState& s, LimiterDisplay& limiter) {
  if (s.stan_auto_regulatora_wysokosci == Mode::Auto) {
    s.stan_auto_regulatora_wysokosci = Mode::Manual;
    s.stan_auto_regulatora_opadania = Mode::Manual;
    // Only disengaging clears the signs here; engaging leaves them for vertical_speed_step to
    // draw.
    limiter.clear_signs();
  } else {
    s.stan_auto_regulatora_wysokosci = Mode::Auto;
    // The limiter starts out waiting, and elevator_step decides on each tick whether it turns
    // Active.
    s.stan_auto_regulatora_opadania = Mode::Waiting;
  }
}

}  // namespace fd
