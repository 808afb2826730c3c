#pragma once

namespace fd {

// The angle-of-attack trim law, position form: the angle of attack that brings the excess lift
// to zero.
struct TrimLawInputs {
  double excess_lift_kN = 0;
  double kp_deg_per_kN = 0;  // before the gain schedule
  double ti_ticks = 0;
  double last_output_deg = 0;
};

// As the diagnostics table shows them: the output before its clamp.
struct TrimLawTerms {
  double measured_kN = 0;
  double error_kN = 0;
  double integrated_kN = 0;  // the error as it went into the integral
  double kp = 0;             // after the gain schedule
  double proportional = 0;
  double output_deg = 0;  // before the clamp
  double angle_deg = 0;   // the output clamped to -2 .. 13
};

// `integral_deg` is the law's own memory (wy_I_regulatora_trymu).
TrimLawTerms trim_law(const TrimLawInputs& in, double& integral_deg, double dt_ticks);

}  // namespace fd
