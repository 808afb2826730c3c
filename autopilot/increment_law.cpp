/*
 * Computes one run of the increment-form law: a proportional step on the change of the error, an
 * integral divided by Ti on each run, and the error kept for the next run.
 */
#include "autopilot/increment_law.h"

namespace fd {

IncrementLawTerms increment_law(double error, double kp, double ti_ticks, double& integral,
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
