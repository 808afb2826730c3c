#pragma once

namespace fd {

// The heading law, position form: the bank the aircraft should roll to for a course error.
struct HeadingLawInputs {
  double setpoint_deg = 0;
  double course_deg = 0;
  double bank_limit_deg = 0;  // the output is clamped to plus or minus this
  double kp = 0;
  double ti_ticks = 0;  // 0 runs the law proportional only
  double last_output_deg = 0;
};

struct HeadingLawTerms {
  double error_deg = 0;  // wrapped toward the shorter turn
  double proportional_deg = 0;
  double integral_deg = 0;
  double output_deg = 0;  // clamped to the bank limit
};

// `integral_deg` is the law's own memory (wy_I_regulatora_kursu); it moves only while the last
// output stood inside the limit.
HeadingLawTerms heading_law(const HeadingLawInputs& in, double& integral_deg, double dt_ticks);

}  // namespace fd
