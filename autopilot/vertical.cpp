/*
 * Drives the elevator from the altitude and vertical-speed loops. altitude_step and
 * vertical_speed_step each run one increment-form law and store its output. elevator_step picks
 * one of these outputs by the mode flags, adds it to the actuator position and maps the actuator
 * to an elevator angle. Within 50 m of the target altitude the altitude law steers while the
 * limiter waits. Outside that band the vertical-speed law takes over as Active once the climb or
 * descent rate passes the limiter setpoint. vertical_speed_step and elevator_step read the
 * altitude error that altitude_step last stored.
 */
#include "autopilot/vertical.h"

#include "autopilot/increment_law.h"
#include "core/setpoints.h"

namespace fd {

namespace {
constexpr double kTimeStep_ticks = 1;

// Half-width of the altitude band in which the limiter waits.
constexpr double kBand_m = 50;

// Forced nose-down during a stall, per main tick.
constexpr double kStallIncrement = -10;
// The actuator stays within 0 to 100, which keeps the elevator within −20 to 20 degrees.
constexpr double kActuatorMin = 0;
constexpr double kActuatorMax = 100;
// Elevator = 0.4 * actuator - 20: actuator 50 is neutral, the ends give -20 and 20 degrees.
constexpr double kElevatorPerActuator_deg = 0.4;
constexpr double kElevatorAtActuatorZero_deg = -20;
// The displayed elevator closes half its gap per call.
constexpr double kDisplaySmoothingDivisor = 2;

// The bounds are strict, so an error of exactly ±50 m is neither inside nor beyond the band; on
// that tick neither the limiter range nor the vertical mode changes.
bool inside_band(double e_m) { return -kBand_m < e_m && e_m < kBand_m; }

// A new range brings a setpoint outside it to its nearest end.
void set_vertical_range(SimState& s, SetpointRange range) {
  s.vertical_range = range;
  const double v = s.opadanie_wartosc_zadana;
  // A setpoint already within the range is left untouched.
  if (v < range.low() || v > range.high()) s.opadanie_wartosc_zadana = setpoint_value(v, range);
}

// A limiter value of the sign the new range excludes keeps its size and changes its sign.
void switch_limiter_range(SimState& s, SetpointRange range, bool flip_negative) {
  // The sign is read from the setpoint against the old range before the range changes. The raw
  // value is remembered because set_vertical_range may already clamp it to an end.
  const int value = setpoint_value(s.opadanie_wartosc_zadana, s.vertical_range);
  const bool flip = flip_negative ? value < 0 : value > 0;
  const double remembered = s.opadanie_wartosc_zadana;
  set_vertical_range(s, range);
  // For example, a limit of 5 meeting the descent range (flip_negative false): 5 > 0 flips it, and
  // the setpoint becomes setpoint_value(−5, descent range).
  if (flip) s.opadanie_wartosc_zadana = setpoint_value(-remembered, range);
}

void switch_limiter_range_by_altitude_error(SimState& s, LimiterDisplay& limiter) {
  const double e = s.uchyb_regulatora_wysokosci;
  // Inside the band the signs show with the climb-and-band range; above the band that range holds
  // without signs; below it the descent range takes over.
  if (inside_band(e)) {
    limiter.show_signs();
    switch_limiter_range(s, kLimiterClimbAndBand, true);
  }
  if (e > kBand_m) {
    limiter.clear_signs();
    switch_limiter_range(s, kLimiterClimbAndBand, true);
  }
  if (e < -kBand_m) {
    limiter.clear_signs();
    switch_limiter_range(s, kLimiterDescent, false);
  }
}
}  // namespace

void altitude_step(SimState& s) {
  s.Kp_regulatora_wysokosci = s.tuning.get_or(TunedLoop::altitude, GainParam::kp, kAltitudeKp);
  s.Ti_regulatora_wysokosci =
      s.tuning.get_or(TunedLoop::altitude, GainParam::ti, kAltitudeTi_ticks);
  // The error is the target minus the altitude, so it is positive while the aircraft is below its
  // target.
  const IncrementLawTerms t = increment_law(
      s.wysokosc_wartosc_zadana - s.wysokosc, s.Kp_regulatora_wysokosci, s.Ti_regulatora_wysokosci,
      s.wy_I_regulatora_wysokosci, s.uchyb_stary_regulatora_wysokosci, kTimeStep_ticks);
  s.uchyb_regulatora_wysokosci = t.error;
  s.Wy_reg_wysokosci = t.output;
}

void vertical_speed_step(SimState& s, LimiterDisplay& limiter) {
  s.Kp_regulatora_opadania =
      s.tuning.get_or(TunedLoop::vertical_speed, GainParam::kp, kVerticalSpeedKp);
  s.Ti_regulatora_opadania =
      s.tuning.get_or(TunedLoop::vertical_speed, GainParam::ti, kVerticalSpeedTi_ticks);
  // The error is taken before any flip of the limiter and kept for this step.
  s.uchyb_regulatora_opadania = s.opadanie_wartosc_zadana - s.Vpionowa;

  if (s.stan_auto_regulatora_wysokosci == Mode::Auto)
    switch_limiter_range_by_altitude_error(s, limiter);
  // Pure vertical-speed mode always gets the full range and no signs, overriding whatever the band
  // check just above set.
  if (s.stan_auto_regulatora_opadania == Mode::Auto) {
    limiter.clear_signs();
    set_vertical_range(s, kVerticalFull);
  }

  // In Waiting, Manual or Forced the law is skipped, so its integral and last error hold until it
  // runs again.
  if (s.stan_auto_regulatora_opadania != Mode::Active &&
      s.stan_auto_regulatora_opadania != Mode::Auto) {
    return;
  }
  const IncrementLawTerms t =
      increment_law(s.uchyb_regulatora_opadania, s.Kp_regulatora_opadania, s.Ti_regulatora_opadania,
                    s.wy_I_regulatora_opadania, s.uchyb_stary_regulatora_opadania, kTimeStep_ticks);
  s.Wy_reg_opadania = t.output;
}

void elevator_step(SimState& s) {
  double increment = 0;
  const Mode altitude_mode = s.stan_auto_regulatora_wysokosci;
  Mode& vertical_mode = s.stan_auto_regulatora_opadania;

  if (altitude_mode == Mode::Auto) {
    const double e = s.uchyb_regulatora_wysokosci;
    if (inside_band(e)) vertical_mode = Mode::Waiting;
    // Beyond the band the limiter turns Active only once the vertical speed passes its setpoint in
    // the direction of the error; otherwise the mode stays as it was.
    if (e > kBand_m && s.Vpionowa > s.opadanie_wartosc_zadana) vertical_mode = Mode::Active;
    if (e < -kBand_m && s.Vpionowa < s.opadanie_wartosc_zadana) vertical_mode = Mode::Active;
  }

  // The checks run in order, so Forced altitude mode wins with −10 whatever the rest; when none
  // matches, the increment is 0 and the actuator holds.
  if (vertical_mode == Mode::Waiting && altitude_mode == Mode::Auto) increment = s.Wy_reg_wysokosci;
  if (vertical_mode == Mode::Active && altitude_mode == Mode::Auto) increment = s.Wy_reg_opadania;
  if (vertical_mode == Mode::Auto) increment = s.Wy_reg_opadania;
  if (altitude_mode == Mode::Forced) increment = kStallIncrement;

  // The laws give increments, and the actuator adds them up: 50 + 4 = 54 gives 0.4 × 54 − 20 = 1.6
  // degrees.
  s.Wy_wykonawczego += increment;
  if (s.Wy_wykonawczego >= kActuatorMax) s.Wy_wykonawczego = kActuatorMax;
  if (s.Wy_wykonawczego <= kActuatorMin) s.Wy_wykonawczego = kActuatorMin;

  s.ster_wysokosci = kElevatorPerActuator_deg * s.Wy_wykonawczego + kElevatorAtActuatorZero_deg;
  s.ster_wysokosci_do_wyswietlania +=
      (s.ster_wysokosci - s.ster_wysokosci_do_wyswietlania) / kDisplaySmoothingDivisor;
}

}  // namespace fd
