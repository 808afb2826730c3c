#include "autopilot/trim.h"

#include "core/diagnostics.h"

namespace fd {

namespace {
constexpr double kTimeStep_ticks = 1;
constexpr double kKp_deg_per_kN = 0.0001;
constexpr double kTi_ticks = 200;
constexpr double kNewtonsPerKilonewton = 1000;
// Above 25 kN of excess lift the gain grows with the excess (measured / 5 > 5).
constexpr double kGainScheduleStep_kN = 5;
constexpr double kGainScheduleThreshold = 5;
constexpr double kSetpoint_kN = 0;
// Angle-of-attack range: 13 degrees is the stall, -2 the lowest trim.
constexpr double kMaxAngle_deg = 13;
constexpr double kMinAngle_deg = -2;

// The law's terms of one run, as the diagnostics table shows them (the output before its clamp).
struct TrimTerms {
  double measured_kN = 0;
  double error_kN = 0;
  double integrated_kN = 0;
  double proportional = 0;
  double output_deg = 0;
};

void publish(SimState& s, const TrimTerms& t) {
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
  s.Kp_regulatora_trymu = kKp_deg_per_kN;
  s.Ti_regulatora_trymu = kTi_ticks;
  TrimTerms t;
  t.measured_kN = s.dFnosnej / kNewtonsPerKilonewton;
  if (t.measured_kN / kGainScheduleStep_kN > kGainScheduleThreshold) {
    s.Kp_regulatora_trymu *= t.measured_kN / kGainScheduleStep_kN;
  }
  t.error_kN = kSetpoint_kN - t.measured_kN;
  t.integrated_kN = t.error_kN;
  t.proportional = t.error_kN * s.Kp_regulatora_trymu;
  // At the stall end the integral stops for both signs; at the low end only going further down.
  if (s.Wy_reg_trymu >= kMaxAngle_deg) t.integrated_kN = 0;
  if (t.integrated_kN < 0 && s.Wy_reg_trymu <= kMinAngle_deg) t.integrated_kN = 0;
  s.wy_I_regulatora_trymu += kTimeStep_ticks * t.integrated_kN / s.Ti_regulatora_trymu;
  s.Wy_reg_trymu = s.wy_I_regulatora_trymu + t.proportional;
  t.output_deg = s.Wy_reg_trymu;

  if (s.Wy_reg_trymu > kMaxAngle_deg) s.Wy_reg_trymu = kMaxAngle_deg;
  if (s.Wy_reg_trymu < kMinAngle_deg) s.Wy_reg_trymu = kMinAngle_deg;
  s.kat_natarcia = s.Wy_reg_trymu;
  publish(s, t);
}

}  // namespace fd
