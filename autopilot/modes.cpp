#include "autopilot/modes.h"

namespace fd {

namespace {
// Entering vertical-speed mode starts from level flight.
constexpr int kVerticalSpeedEntrySetpoint_mps = 0;

std::string_view flip(const std::string& mode) { return mode == kAuto ? kManual : kAuto; }
}  // namespace

void toggle_speed_mode(SimState& s) { s.stan_auto_reg_prekosci = flip(s.stan_auto_reg_prekosci); }

void toggle_course_mode(SimState& s) { s.stan_auto_reg_kursu = flip(s.stan_auto_reg_kursu); }

void toggle_ils_approach(SimState& s) {
  if (s.stan_auto_reg_ILS_wysokosci == kAuto) {
    s.stan_auto_reg_ILS_wysokosci = kManual;
  } else {
    // The approach needs heading and altitude hold with the limiter waiting; speed stays as set.
    s.stan_auto_reg_ILS_wysokosci = kAuto;
    s.stan_auto_reg_kursu = kAuto;
    s.stan_auto_regulatora_wysokosci = kAuto;
    s.stan_auto_regulatora_opadania = kOczekiwanie;
  }
}

void toggle_vertical_speed_mode(SimState& s, SetpointBars& bars) {
  if (s.stan_auto_regulatora_opadania == kAuto) {
    s.stan_auto_regulatora_opadania = kManual;
    s.stan_auto_regulatora_wysokosci = kManual;
  } else {
    s.stan_auto_regulatora_opadania = kAuto;
    s.stan_auto_regulatora_wysokosci = kManual;
    bars.move(Setpoint::Vertical, kVerticalSpeedEntrySetpoint_mps);
  }
}

void toggle_altitude_mode(SimState& s, LimiterDisplay& limiter) {
  if (s.stan_auto_regulatora_wysokosci == kAuto) {
    s.stan_auto_regulatora_wysokosci = kManual;
    s.stan_auto_regulatora_opadania = kManual;
    limiter.clear_signs();
  } else {
    s.stan_auto_regulatora_wysokosci = kAuto;
    s.stan_auto_regulatora_opadania = kOczekiwanie;
  }
}

}  // namespace fd
