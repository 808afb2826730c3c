#include "autopilot/trim_law.h"

namespace fd {

namespace {
// Above 25 kN of excess lift the gain grows with the excess (measured / 5 > 5).
constexpr double kGainScheduleStep_kN = 5;
constexpr double kGainScheduleThreshold = 5;
constexpr double kSetpoint_kN = 0;
// Angle-of-attack range: 13 degrees is the stall, -2 the lowest trim.
constexpr double kMaxAngle_deg = 13;
constexpr double kMinAngle_deg = -2;
}  // namespace

TrimLawTerms trim_law(const TrimLawInputs& in, double& integral_deg, double dt_ticks) {
  TrimLawTerms t;
  t.measured_kN = in.excess_lift_kN;
  t.kp = in.kp_deg_per_kN;
  if (t.measured_kN / kGainScheduleStep_kN > kGainScheduleThreshold) {
    t.kp *= t.measured_kN / kGainScheduleStep_kN;
  }
  t.error_kN = kSetpoint_kN - t.measured_kN;
  t.integrated_kN = t.error_kN;
  t.proportional = t.error_kN * t.kp;
  // At the stall end the integral stops for both signs; at the low end only going further down.
  if (in.last_output_deg >= kMaxAngle_deg) t.integrated_kN = 0;
  if (t.integrated_kN < 0 && in.last_output_deg <= kMinAngle_deg) t.integrated_kN = 0;
  integral_deg += dt_ticks * t.integrated_kN / in.ti_ticks;
  t.output_deg = integral_deg + t.proportional;
  t.angle_deg = t.output_deg;
  if (t.angle_deg > kMaxAngle_deg) t.angle_deg = kMaxAngle_deg;
  if (t.angle_deg < kMinAngle_deg) t.angle_deg = kMinAngle_deg;
  return t;
}

}  // namespace fd
