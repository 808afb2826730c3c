#include "approach/stall_touchdown.h"

namespace fd {

namespace {

constexpr double kStallAoA_deg = 13;
constexpr double kCautionAoA_deg = 12.5;
constexpr double kProtectionFloor_m = 50;  // too low to trade height for speed
constexpr double kCatastropheBelow_mps = -7;
constexpr double kHardLandingBelow_mps = -4;
void stall_protection(SimState& s, StallIndicators& indicators) {
  if (s.stall_latched == 0) s.saved_alt_mode = s.stan_auto_regulatora_wysokosci;
  if (s.kat_natarcia >= kStallAoA_deg && s.wysokosc > kProtectionFloor_m) {
    s.stall_latched = 1;
    indicators.show_stall_warning(true);
    s.stan_auto_regulatora_wysokosci = Mode::Forced;
    // After the stall the pilot takes the altitude channel back by hand.
    s.saved_alt_mode = Mode::Manual;
    s.stan_auto_regulatora_opadania = Mode::Manual;
    indicators.show_speed_window(SpeedWindowLook::Stall);
  } else {
    indicators.show_stall_warning(false);
    s.stall_latched = 0;
    s.stan_auto_regulatora_wysokosci = s.saved_alt_mode;
  }
}

void speed_window_caution(const SimState& s, StallIndicators& indicators) {
  const double aoa = s.kat_natarcia;
  if (kCautionAoA_deg < aoa && aoa < kStallAoA_deg)
    indicators.show_speed_window(SpeedWindowLook::Caution);
  if (aoa <= kCautionAoA_deg) indicators.show_speed_window(SpeedWindowLook::Normal);
}

void touchdown_assessment(SimState& s, StallIndicators& indicators) {
  // The tick that reaches the ground zeroes the vertical speed, so the last airborne one counts.
  if (s.wysokosc > 0) s.touchdown_vs = s.Vpionowa;
  if (s.wysokosc <= 0) indicators.show_verdict(touchdown_verdict(s.touchdown_vs));
}

}  // namespace

const char* touchdown_verdict(double vs) {
  if (vs < kCatastropheBelow_mps) return kCatastrophe;
  if (vs < kHardLandingBelow_mps) return kHardLanding;
  if (vs < 0) return kTouchdownCorrect;
  return "";
}

void stall_touchdown_step(SimState& s, StallIndicators& indicators) {
  stall_protection(s, indicators);
  indicators.hide_verdict();
  speed_window_caution(s, indicators);
  touchdown_assessment(s, indicators);
}

}  // namespace fd
