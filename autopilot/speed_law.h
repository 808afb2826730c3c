#pragma once

#include <cmath>

namespace fd {

namespace speed_law_detail {
// Well below the setpoint the gain grows with the error.
constexpr double kGainScheduleStep_kmh = 10;
constexpr double kErrorClamp_kmh = 30;
constexpr double kCommandMin_pct = 0;
constexpr double kCommandMax_pct = 100;
// Extra throttle per degree of bank, for the drag of the turn.
constexpr double kBankCompensation_pct_per_deg = 0.3;
}  // namespace speed_law_detail

// The autothrottle's law, position form with a difference term and a bank compensation: the
// throttle command (0 to 100 %) for a speed error.
struct SpeedLawInputs {
  double setpoint_kmh = 0;
  double speed_kmh = 0;
  double bank_deg = 0;
  double kp = 0;  // before the gain schedule
  double ti_steps = 0;
  double derivative_weight = 0;
  double last_output_pct = 0;
  // The command's limits; the integral stops at either.
  double command_min_pct = speed_law_detail::kCommandMin_pct;
  double command_max_pct = speed_law_detail::kCommandMax_pct;
};

struct SpeedLawTerms {
  double kp = 0;  // after the gain schedule
  double proportional = 0;
  double integral = 0;
  double difference = 0;
  double bank_compensation_pct = 0;
  double output_pct = 0;  // clamped to 0 .. 100
};

// `integral` and `last_error_kmh` are the law's own memory (wy_I_regulatora_predkosci and
// uchyb_stary_reg_predkosci).
inline SpeedLawTerms speed_law(const SpeedLawInputs& in, double& integral, double& last_error_kmh,
                               double dt_steps) {
  using namespace speed_law_detail;
  SpeedLawTerms t;
  double e = in.setpoint_kmh - in.speed_kmh;
  t.kp = in.kp;
  if (e / kGainScheduleStep_kmh > 1) t.kp *= e / kGainScheduleStep_kmh;
  if (e > kErrorClamp_kmh) e = kErrorClamp_kmh;
  if (e < -kErrorClamp_kmh) e = -kErrorClamp_kmh;
  t.proportional = e * t.kp;
  if (in.last_output_pct >= in.command_max_pct || in.last_output_pct <= in.command_min_pct) e = 0;
  integral += dt_steps * e / in.ti_steps;
  t.integral = integral;
  t.difference = in.derivative_weight * (e - last_error_kmh) / dt_steps;
  last_error_kmh = e;
  t.bank_compensation_pct = kBankCompensation_pct_per_deg * std::fabs(in.bank_deg);
  t.output_pct = t.proportional + integral + t.difference + t.bank_compensation_pct;
  if (t.output_pct >= in.command_max_pct) t.output_pct = in.command_max_pct;
  if (t.output_pct <= in.command_min_pct) t.output_pct = in.command_min_pct;
  return t;
}

}  // namespace fd
