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

namespace heading_law_detail {
constexpr double kHalfTurn_deg = 180;
constexpr double kFullTurn_deg = 360;

// The wrap keeps the sign of the shorter turn but not its size: 340 gives -340, -340 gives 700.
inline double wrapped_course_error(double e_deg) {
  if (e_deg > kHalfTurn_deg) return -e_deg;
  if (e_deg < -kHalfTurn_deg) return kFullTurn_deg - e_deg;
  return e_deg;
}
}  // namespace heading_law_detail

// `integral_deg` is the law's own memory (wy_I_regulatora_kursu); it moves only while the last
// output stood inside the limit.
inline HeadingLawTerms heading_law(const HeadingLawInputs& in, double& integral_deg,
                                   double dt_ticks) {
  using namespace heading_law_detail;
  HeadingLawTerms t;
  const double limit = in.bank_limit_deg;
  double e = wrapped_course_error(in.setpoint_deg - in.course_deg);
  t.error_deg = e;
  t.proportional_deg = in.kp * e;
  if (in.last_output_deg >= limit || in.last_output_deg <= -limit) e = 0;
  if (in.ti_ticks != 0) integral_deg += dt_ticks * e / in.ti_ticks;
  t.integral_deg = integral_deg;
  t.output_deg = integral_deg + t.proportional_deg;
  if (t.output_deg > limit) t.output_deg = limit;
  if (t.output_deg < -limit) t.output_deg = -limit;
  return t;
}

}  // namespace fd
