#pragma once

namespace fd {

// The increment form of the altitude and vertical-speed laws: a proportional step on the change
// of the error plus an integral of which the whole sum is divided by the integral time each run,
// so a constant error settles at error / (Ti - 1). The elevator actuator adds the outputs up.
struct IncrementLawTerms {
  double error = 0;
  double proportional = 0;
  double integral = 0;
  double output = 0;
};

// `integral` and `last_error` are the law's own memory (wy_I_… and uchyb_stary_…).
inline IncrementLawTerms increment_law(double error, double kp, double ti_ticks, double& integral,
                                       double& last_error, double dt_ticks) {
  IncrementLawTerms t;
  t.error = error;
  t.proportional = kp * (error - last_error);
  integral = (integral + dt_ticks * error) / ti_ticks;
  t.integral = integral;
  t.output = integral + t.proportional;
  last_error = error;
  return t;
}

}  // namespace fd
