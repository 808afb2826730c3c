#include "core/fuel_flaps_gear.h"

namespace fd {

namespace {

constexpr int kFlapTimer = 6;
constexpr int kGearTimer = 5;
constexpr double kFlapsUp = 0;
constexpr double kFlapsDown = 40;
constexpr double kFlapStep = 5;
constexpr double kGearUp_percent = 0;
constexpr double kGearDown_percent = 100;
constexpr double kGearStep_percent = 10;
constexpr double kGearRequestDown = 1;
constexpr double kGearRequestUp = 0;
constexpr int kFlaps0Button = 12;
constexpr int kFlaps40Button = 20;
constexpr int kGearIndicator = 17;

// Fuel per tick for a thrust in kN: the engines' specific consumption over half a second.
double fuel_burn_kg(double thrust_kN) { return thrust_kN * 65.1 / 245.295 / 0.37 / 43 / 2; }

}  // namespace

void fuel_burn_step(SimState& s) { s.zapas_paliwa = s.zapas_paliwa - fuel_burn_kg(s.Fciagu); }

void request_flaps(Sim& sim, int target) {
  sim.s.klapy_zadane = target;
  sim.p.timers.set_enabled(kFlapTimer, true);
}

void request_gear(Sim& sim, bool down) {
  sim.s.podwozie = down ? kGearRequestDown : kGearRequestUp;
  sim.p.timers.set_enabled(kGearTimer, true);
}

// The end of a move shows one event after the limit is reached: the step overshoots first.
void flap_motion_step(Sim& sim) {
  SimState& s = sim.s;
  if (s.klapy_zadane == kFlapsUp) {
    s.klapy = s.klapy - kFlapStep;
    if (s.klapy < kFlapsUp) {
      s.klapy = kFlapsUp;
      sim.p.okno[kFlaps0Button].fore = kDullGreen;
      sim.p.timers.set_enabled(kFlapTimer, false);
    }
  }
  if (s.klapy_zadane == kFlapsDown) {
    s.klapy = s.klapy + kFlapStep;
    if (s.klapy > kFlapsDown) {
      s.klapy = kFlapsDown;
      sim.p.okno[kFlaps40Button].fore = kDullGreen;
      sim.p.timers.set_enabled(kFlapTimer, false);
    }
  }
}

void gear_motion_step(Sim& sim) {
  SimState& s = sim.s;
  if (s.podwozie == kGearRequestDown) {
    s.stan_podwozia = s.stan_podwozia + kGearStep_percent;
    if (s.stan_podwozia > kGearDown_percent) {
      s.stan_podwozia = kGearDown_percent;
      sim.p.etykietka[kGearIndicator].fore = kGreen;
      sim.p.timers.set_enabled(kGearTimer, false);
    }
  }
  if (s.podwozie == kGearRequestUp) {
    s.stan_podwozia = s.stan_podwozia - kGearStep_percent;
    if (s.stan_podwozia < kGearUp_percent) {
      s.stan_podwozia = kGearUp_percent;
      sim.p.etykietka[kGearIndicator].fore = kLightGrey;
      sim.p.timers.set_enabled(kGearTimer, false);
    }
  }
}

}  // namespace fd
