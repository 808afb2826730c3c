#include "approach/stall_touchdown.h"

namespace fd {

namespace {

constexpr double kStallAoA_deg = 13;
constexpr double kCautionAoA_deg = 12.5;
constexpr double kProtectionFloor_m = 50;  // too low to trade height for speed
constexpr double kCatastropheBelow_mps = -7;
constexpr double kHardLandingBelow_mps = -4;
constexpr int kSpeedWindow = 10;
constexpr int kVerdictLabel = 1;
constexpr int kStallWarning = 16;

void set_speed_window_colours(Sim& sim, Rgb back, Rgb fore) {
  sim.p.okno[kSpeedWindow].back = back;
  sim.p.okno[kSpeedWindow].fore = fore;
}

void stall_protection(Sim& sim) {
  SimState& s = sim.s;
  if (s.stall_latched == 0) s.saved_alt_mode = s.stan_auto_regulatora_wysokosci;
  if (s.kat_natarcia >= kStallAoA_deg && s.wysokosc > kProtectionFloor_m) {
    s.stall_latched = 1;
    sim.p.etykietka[kStallWarning].visible = true;
    s.stan_auto_regulatora_wysokosci = kForced;
    // After the stall the pilot takes the altitude channel back by hand.
    s.saved_alt_mode = kManual;
    s.stan_auto_regulatora_opadania = kManual;
    set_speed_window_colours(sim, kRed, kBlack);
  } else {
    sim.p.etykietka[kStallWarning].visible = false;
    s.stall_latched = 0;
    s.stan_auto_regulatora_wysokosci = s.saved_alt_mode;
  }
}

void speed_window_caution(Sim& sim) {
  const double aoa = sim.s.kat_natarcia;
  if (kCautionAoA_deg < aoa && aoa < kStallAoA_deg) set_speed_window_colours(sim, kYellow, kBlack);
  if (aoa <= kCautionAoA_deg) set_speed_window_colours(sim, kBlack, kWhite);
}

void touchdown_assessment(Sim& sim) {
  SimState& s = sim.s;
  // The tick that reaches the ground zeroes the vertical speed, so the last airborne one counts.
  if (s.wysokosc > 0) s.touchdown_vs = s.Vpionowa;
  if (s.wysokosc <= 0) {
    Label& verdict = sim.p.etykietka[kVerdictLabel];
    verdict.visible = true;
    verdict.caption = touchdown_verdict(s.touchdown_vs);
  }
}

}  // namespace

const char* touchdown_verdict(double vs) {
  if (vs < kCatastropheBelow_mps) return "catastrophe";
  if (vs < kHardLandingBelow_mps) return "hard landing";
  if (vs < 0) return "touchdown correct";
  return "";
}

void stall_touchdown_step(Sim& sim) {
  stall_protection(sim);
  sim.p.etykietka[kVerdictLabel].visible = false;
  speed_window_caution(sim);
  touchdown_assessment(sim);
}

}  // namespace fd
