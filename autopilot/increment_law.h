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
IncrementLawTerms increment_law(double error, double kp, double ti_ticks, double& integral,
                                double& last_error, double dt_ticks);

}  // namespace fd
