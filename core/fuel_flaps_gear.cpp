#include "core/fuel_flaps_gear.h"

#include "core/units.h"

namespace fd {

namespace {

constexpr double kFlapStep = 5;
constexpr double kGearUp_percent = 0;
constexpr double kGearDown_percent = 100;
constexpr double kGearStep_percent = 10;
constexpr double kGearRequestDown = 1;
constexpr double kGearRequestUp = 0;

// Fuel per tick for a thrust in kN: the engines' specific consumption over one model step.
double fuel_burn_kg(double thrust_kN) {
  return thrust_kN * 65.1 / 245.295 / 0.37 / 43 * kTickStep_s;
}

}  // namespace

void fuel_burn_step(SimState& s) {
  // Engines stopped for want of fuel burn none.
  if (s.conditions.failures.starved) return;
  s.zapas_paliwa = s.zapas_paliwa - fuel_burn_kg(s.Fciagu);
}

void request_flaps(SimState& s, FlapGearMotion& motion, int target) {
  s.klapy_zadane = target;
  motion.run_flap_motion(true);
}

void request_gear(SimState& s, FlapGearMotion& motion, bool down) {
  s.podwozie = down ? kGearRequestDown : kGearRequestUp;
  motion.run_gear_motion(true);
}

// The end of a move shows one event after the limit is reached: the step overshoots first.
void flap_motion_step(SimState& s, FlapGearMotion& motion) {
  if (s.conditions.failures.flaps) return;  // stuck where they are
  if (s.klapy_zadane == kFlapsUp_deg) {
    s.klapy = s.klapy - kFlapStep;
    if (s.klapy < kFlapsUp_deg) {
      s.klapy = kFlapsUp_deg;
      motion.show_flaps_at_rest(false);
      motion.run_flap_motion(false);
    }
  }
  if (s.klapy_zadane == kFlapsDown_deg) {
    s.klapy = s.klapy + kFlapStep;
    if (s.klapy > kFlapsDown_deg) {
      s.klapy = kFlapsDown_deg;
      motion.show_flaps_at_rest(true);
      motion.run_flap_motion(false);
    }
  }
}

void gear_motion_step(SimState& s, FlapGearMotion& motion) {
  if (s.conditions.failures.gear) return;  // stuck where it is
  if (s.podwozie == kGearRequestDown) {
    s.stan_podwozia = s.stan_podwozia + kGearStep_percent;
    if (s.stan_podwozia > kGearDown_percent) {
      s.stan_podwozia = kGearDown_percent;
      motion.show_gear_at_rest(true);
      motion.run_gear_motion(false);
    }
  }
  if (s.podwozie == kGearRequestUp) {
    s.stan_podwozia = s.stan_podwozia - kGearStep_percent;
    if (s.stan_podwozia < kGearUp_percent) {
      s.stan_podwozia = kGearUp_percent;
      motion.show_gear_at_rest(false);
      motion.run_gear_motion(false);
    }
  }
}

}  // namespace fd
