#include "autopilot/modes.h"

#include "approach/ils.h"

namespace fd {

namespace {
constexpr int kLimiterBar = 5;
constexpr int kLimiterSignsPicture = 4;
// Entering vertical-speed mode starts from level flight.
constexpr int kVerticalSpeedEntrySetpoint_mps = 0;

const char* flip(const std::string& mode) { return mode == kAuto ? kManual : kAuto; }
}  // namespace

void toggle_speed_mode(Sim& sim) {
  sim.s.stan_auto_reg_prekosci = flip(sim.s.stan_auto_reg_prekosci);
}

void toggle_course_mode(Sim& sim) { sim.s.stan_auto_reg_kursu = flip(sim.s.stan_auto_reg_kursu); }

void toggle_ils_approach(Sim& sim) {
  SimState& s = sim.s;
  if (s.stan_auto_reg_ILS_wysokosci == kAuto) {
    s.stan_auto_reg_ILS_wysokosci = kManual;
  } else {
    // The approach needs heading and altitude hold with the limiter waiting; speed stays as set.
    s.stan_auto_reg_ILS_wysokosci = kAuto;
    s.stan_auto_reg_kursu = kAuto;
    s.stan_auto_regulatora_wysokosci = kAuto;
    s.stan_auto_regulatora_opadania = kOczekiwanie;
  }
  // Engaging outside the beam is undone before the next tick.
  ils_beam_detection(sim);
}

void toggle_vertical_speed_mode(Sim& sim) {
  SimState& s = sim.s;
  if (s.stan_auto_regulatora_opadania == kAuto) {
    s.stan_auto_regulatora_opadania = kManual;
    s.stan_auto_regulatora_wysokosci = kManual;
  } else {
    s.stan_auto_regulatora_opadania = kAuto;
    s.stan_auto_regulatora_wysokosci = kManual;
    sim.p.vscroll[kLimiterBar].set_value(kVerticalSpeedEntrySetpoint_mps);
  }
}

void toggle_altitude_mode(Sim& sim) {
  SimState& s = sim.s;
  if (s.stan_auto_regulatora_wysokosci == kAuto) {
    s.stan_auto_regulatora_wysokosci = kManual;
    s.stan_auto_regulatora_opadania = kManual;
    sim.p.surface(kLimiterSignsPicture).clear();
  } else {
    s.stan_auto_regulatora_wysokosci = kAuto;
    s.stan_auto_regulatora_opadania = kOczekiwanie;
  }
}

}  // namespace fd
