/*
 * Runs the autothrottle once per timer step. It schedules the speed loop's gains on the airspeed
 * and lets the student's tuning replace them. In Auto it then drives the speed law and moves the
 * lever to the command; in Manual the engines follow the lever by hand. In both modes the
 * displayed power closes half its gap to the target per step and is copied to both engines. An
 * engaged ILS approach below the let-go altitude hands the throttle back to manual before the mode
 * is acted on, so that same step already follows the lever.
 */
#include "autopilot/autothrottle.h"

#include "autopilot/speed_law.h"
#include "core/setpoints.h"
#include "core/units.h"
#include "core/weather.h"

namespace fd {

namespace {
// One autothrottle step, so the speed law's integral and difference terms count per step.
constexpr double kTimeStep_steps = 1;

// Gains above and below 300 m/s (1080 km/h).
constexpr double kLowSpeedLimit_mps = 300;
// Below the limit the law uses the larger proportional gain (4 against 0.7) with the lighter
// difference weight (3 against 5).
constexpr double kHighSpeedDerivativeWeight = 5;
constexpr double kHighSpeedKp = 0.7;
constexpr double kLowSpeedDerivativeWeight = 3;
constexpr double kLowSpeedKp = 4;

// The engines close half of the gap to the target power per step.
constexpr double kSpoolUpDivisor = 2;

// For example, with the power 40 below its target, one call closes 20 and the next 10, so the
// power approaches the target without overshooting it.
void spool_toward(SimState& s, double command_pct) {
  const double target = kIdlePower_pct + kPowerPerLever * command_pct;
  s.moc_do_wyswietlania += (target - s.moc_do_wyswietlania) / kSpoolUpDivisor;
}

// The speed goes from m/s to km/h before it enters the law, the bank feeds the turn compensation,
// and the throttle limits come from the tuning where set; the law updates the integral and last
// error in state in place.
void automatic_throttle(SimState& s, double derivative_weight) {
  const SpeedLawTerms t = speed_law(
      {.setpoint_kmh = s.predkosc_wartosc_zadana,
       .speed_kmh = kKmhPerMps * s.V,
       .bank_deg = s.dk,
       .kp = s.Kp_regulatora_predkosci,
       .ti_steps = s.Ti_regulatora_predkosci,
       .derivative_weight = derivative_weight,
       .last_output_pct = s.Wy_reg_predkosci,
       .command_min_pct =
           s.tuning.get_or(TunedLoop::speed, GainParam::min, speed_law_detail::kCommandMin_pct),
       .command_max_pct =
           s.tuning.get_or(TunedLoop::speed, GainParam::max, speed_law_detail::kCommandMax_pct)},
      s.wy_I_regulatora_predkosci, s.uchyb_stary_reg_predkosci, kTimeStep_steps);
  // This stores the gain after the law's schedule, for display; autothrottle_step writes Kp afresh
  // before the next run.
  s.Kp_regulatora_predkosci = t.kp;
  s.dodatek_dk = t.bank_compensation_pct;
  s.Wy_reg_predkosci = t.output_pct;
  // The engines spool toward the new command in this same step.
  spool_toward(s, s.Wy_reg_predkosci);
  // The autothrottle moves the lever to its command.
  s.throttle_lever = setpoint_value(s.Wy_reg_predkosci, kThrottleRange);
}
}  // namespace

// This is the same schedule autothrottle_step applies, so law_gain can report it without running a
// step.
double autothrottle_law_kp(double speed_mps) {
  return speed_mps < kLowSpeedLimit_mps ? kLowSpeedKp : kHighSpeedKp;
}

void autothrottle_step(SimState& s) {
  double derivative_weight = kHighSpeedDerivativeWeight;
  // Ti and Kp are rewritten on every step, so an override that is cleared falls back to the law at
  // once.
  s.Ti_regulatora_predkosci = kAutothrottleTi_steps;
  s.Kp_regulatora_predkosci = kHighSpeedKp;
  if (s.V < kLowSpeedLimit_mps) {
    derivative_weight = kLowSpeedDerivativeWeight;
    s.Kp_regulatora_predkosci = kLowSpeedKp;
  }
  // The student's gains, where set, in place of those the law just wrote.
  s.Kp_regulatora_predkosci =
      s.tuning.get_or(TunedLoop::speed, GainParam::kp, s.Kp_regulatora_predkosci);
  s.Ti_regulatora_predkosci =
      s.tuning.get_or(TunedLoop::speed, GainParam::ti, s.Ti_regulatora_predkosci);

  if (s.stan_auto_reg_ILS_wysokosci == Mode::Auto && s.wysokosc < kIlsLetGoAltitude_m) {
    s.stan_auto_reg_prekosci = Mode::Manual;
  }

  // The two checks are separate: a mode that is neither Auto nor Manual leaves the power as it
  // was, but it is still copied to the engines.
  if (s.stan_auto_reg_prekosci == Mode::Auto) automatic_throttle(s, derivative_weight);
  if (s.stan_auto_reg_prekosci == Mode::Manual) spool_toward(s, s.throttle_lever);

  s.moc_silnik_lewy_wzgledna = s.moc_do_wyswietlania;
  s.moc_silnik_prawy_wzgledna = s.moc_do_wyswietlania;
  // Failures are handled last, after both engine powers have been written for this step.
  if (s.conditions.failures.any()) engine_failures(s);
}

}  // namespace fd
