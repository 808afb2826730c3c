#pragma once

namespace fd {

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
SpeedLawTerms speed_law(const SpeedLawInputs& in, double& integral, double& last_error_kmh,
                        double dt_steps);

}  // namespace fd
