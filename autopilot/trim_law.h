#pragma once

namespace fd {

namespace trim_law_detail {
// Above 25 kN of excess lift the gain grows with the excess (measured / 5 > 5).
constexpr double kGainScheduleStep_kN = 5;
constexpr double kGainScheduleThreshold = 5;
constexpr double kSetpoint_kN = 0;
// Angle-of-attack range: 13 degrees is the stall, -2 the lowest trim.
constexpr double kMaxAngle_deg = 13;
constexpr double kMinAngle_deg = -2;
}  // namespace trim_law_detail

// The angle-of-attack trim law, position form: the angle of attack that brings the excess lift
// to zero.
struct TrimLawInputs {
  double excess_lift_kN = 0;
  double kp_deg_per_kN = 0;  // before the gain schedule
  double ti_ticks = 0;
  double last_output_deg = 0;
  // The angle's range; the integral stops at its ends.
  double min_angle_deg = trim_law_detail::kMinAngle_deg;
  double max_angle_deg = trim_law_detail::kMaxAngle_deg;
};

// As the diagnostics table shows them: the output before its clamp.
struct TrimLawTerms {
  double measured_kN = 0;
  double error_kN = 0;
  double integrated_kN = 0;  // the error as it went into the integral
  double kp = 0;             // after the gain schedule
  double proportional = 0;
  double output_deg = 0;  // before the clamp
  double angle_deg = 0;   // the output clamped to -2 .. 13, or the student's limits
};

// `integral_deg` is the law's own memory (wy_I_regulatora_trymu).
inline TrimLawTerms trim_law(const TrimLawInputs& in, double& integral_deg, double dt_ticks) {
  using namespace trim_law_detail;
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
  if (in.last_output_deg >= in.max_angle_deg) t.integrated_kN = 0;
  if (t.integrated_kN < 0 && in.last_output_deg <= in.min_angle_deg) t.integrated_kN = 0;
  integral_deg += dt_ticks * t.integrated_kN / in.ti_ticks;
  t.output_deg = integral_deg + t.proportional;
  t.angle_deg = t.output_deg;
  if (t.angle_deg > in.max_angle_deg) t.angle_deg = in.max_angle_deg;
  if (t.angle_deg < in.min_angle_deg) t.angle_deg = in.min_angle_deg;
  return t;
}

}  // namespace fd
