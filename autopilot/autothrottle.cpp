#include "autopilot/autothrottle.h"

#include <cmath>

#include "core/units.h"
#include "core/whole_number.h"

namespace fd {

namespace {
constexpr double kTimeStep_steps = 1;

// Gains above and below 300 m/s (1080 km/h).
constexpr double kLowSpeedLimit_mps = 300;
constexpr double kHighSpeedDerivativeWeight = 5;
constexpr double kHighSpeedKp = 0.7;
constexpr double kLowSpeedDerivativeWeight = 3;
constexpr double kLowSpeedKp = 4;
constexpr double kTi_steps = 15;

// Well below the setpoint the gain grows with the error.
constexpr double kGainScheduleStep_kmh = 10;
constexpr double kErrorClamp_kmh = 30;
constexpr double kCommandMin_pct = 0;
constexpr double kCommandMax_pct = 100;
// Extra throttle per degree of bank, for the drag of the turn.
constexpr double kBankCompensation_pct_per_deg = 0.3;

// The engines close half of the gap to the target power per step.
constexpr double kSpoolUpDivisor = 2;

void spool_toward(SimState& s, double command_pct) {
  const double target = kIdlePower_pct + kPowerPerLever * command_pct;
  s.moc_do_wyswietlania += (target - s.moc_do_wyswietlania) / kSpoolUpDivisor;
}

void automatic_throttle(SimState& s, SetpointBars& bars, double derivative_weight) {
  double e = s.predkosc_wartosc_zadana - kKmhPerMps * s.V;
  if (e / kGainScheduleStep_kmh > 1) s.Kp_regulatora_predkosci *= e / kGainScheduleStep_kmh;
  if (e > kErrorClamp_kmh) e = kErrorClamp_kmh;
  if (e < -kErrorClamp_kmh) e = -kErrorClamp_kmh;
  const double proportional = e * s.Kp_regulatora_predkosci;
  if (s.Wy_reg_predkosci >= kCommandMax_pct || s.Wy_reg_predkosci <= kCommandMin_pct) e = 0;
  s.wy_I_regulatora_predkosci += kTimeStep_steps * e / s.Ti_regulatora_predkosci;
  const double difference = derivative_weight * (e - s.uchyb_stary_reg_predkosci) / kTimeStep_steps;
  s.uchyb_stary_reg_predkosci = e;
  s.dodatek_dk = kBankCompensation_pct_per_deg * std::fabs(s.dk);
  s.Wy_reg_predkosci = proportional + s.wy_I_regulatora_predkosci + difference + s.dodatek_dk;
  if (s.Wy_reg_predkosci >= kCommandMax_pct) s.Wy_reg_predkosci = kCommandMax_pct;
  if (s.Wy_reg_predkosci <= kCommandMin_pct) s.Wy_reg_predkosci = kCommandMin_pct;
  spool_toward(s, s.Wy_reg_predkosci);
  bars.move(Setpoint::Throttle, to_whole_number(s.Wy_reg_predkosci));
}
}  // namespace

void autothrottle_step(SimState& s, SetpointBars& bars) {
  double derivative_weight = kHighSpeedDerivativeWeight;
  s.Ti_regulatora_predkosci = kTi_steps;
  s.Kp_regulatora_predkosci = kHighSpeedKp;
  if (s.V < kLowSpeedLimit_mps) {
    derivative_weight = kLowSpeedDerivativeWeight;
    s.Kp_regulatora_predkosci = kLowSpeedKp;
  }

  if (s.stan_auto_reg_ILS_wysokosci == Mode::Auto && s.wysokosc < kIlsLetGoAltitude_m) {
    s.stan_auto_reg_prekosci = Mode::Manual;
  }

  if (s.stan_auto_reg_prekosci == Mode::Auto) automatic_throttle(s, bars, derivative_weight);
  if (s.stan_auto_reg_prekosci == Mode::Manual) {
    spool_toward(s, bars.position(Setpoint::Throttle));
  }

  s.moc_silnik_lewy_wzgledna = s.moc_do_wyswietlania;
  s.moc_silnik_prawy_wzgledna = s.moc_do_wyswietlania;
}

}  // namespace fd
