/*
 * Runs the angle-of-attack trim once per main tick. The gains and angle limits come from the
 * student's tuning where set, else from the law's constants, and the excess lift is converted from
 * newtons to kilonewtons. The clamped angle the law returns becomes both the trim output and the
 * angle of attack. The law's terms are then written to fixed rows of the left and right
 * diagnostics tables.
 */
#include "autopilot/trim.h"

#include "autopilot/trim_law.h"
#include "core/diagnostics.h"

namespace fd {

namespace {
constexpr double kTimeStep_ticks = 1;
constexpr double kNewtonsPerKilonewton = 1000;

// Rows 19 and 20 both show the measured lift, because the measurement itself is the law's input.
void publish(SimState& s, const TrimLawTerms& t) {
  write_diag_row(s.diag_left, 11, "wy_P", t.proportional, "0.0");
  write_diag_row(s.diag_left, 12, "wy_I_reg_trymu", s.wy_I_regulatora_trymu, "0.0000");
  write_diag_row(s.diag_left, 13, "Wy_reg_trymu", t.output_deg, "0.0");
  write_diag_row(s.diag_left, 14, "uchyb trymera", t.error_kN, "0.0");
  write_diag_row(s.diag_left, 15, "uchyb tr przed całką", t.integrated_kN, "0.0");
  write_diag_row(s.diag_left, 19, "mierzone", t.measured_kN, "0.0");
  write_diag_row(s.diag_left, 20, "we_regulatora", t.measured_kN, "0.0");
  write_diag_row(s.diag_right, 20, "Kp_reg_trymu", s.Kp_regulatora_trymu, "0.000000");
}
}  // namespace

void trim_step(SimState& s) {
  s.Kp_regulatora_trymu = s.tuning.get_or(TunedLoop::trim, GainParam::kp, kTrimKp_deg_per_kN);
  s.Ti_regulatora_trymu = s.tuning.get_or(TunedLoop::trim, GainParam::ti, kTrimTi_ticks);
  const TrimLawTerms t = trim_law(
      {.excess_lift_kN = s.dFnosnej / kNewtonsPerKilonewton,
       .kp_deg_per_kN = s.Kp_regulatora_trymu,
       .ti_ticks = s.Ti_regulatora_trymu,
       .last_output_deg = s.Wy_reg_trymu,
       .min_angle_deg =
           s.tuning.get_or(TunedLoop::trim, GainParam::min, trim_law_detail::kMinAngle_deg),
       .max_angle_deg =
           s.tuning.get_or(TunedLoop::trim, GainParam::max, trim_law_detail::kMaxAngle_deg)},
      s.wy_I_regulatora_trymu, kTimeStep_ticks);
  // This keeps Kp after the schedule; a 50 kN excess gives 0.0001 × 10 = 0.001. The next run
  // starts again from the tuned or constant gain.
  s.Kp_regulatora_trymu = t.kp;
  // The clamped angle is kept as the last output, so the law's anti-windup compares it against the
  // same limits it was clamped to.
  s.Wy_reg_trymu = t.angle_deg;
  s.kat_natarcia = s.Wy_reg_trymu;
  publish(s, t);
}

}  // namespace fd
