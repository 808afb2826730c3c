/*
 * Holds the course with the heading law, turns the demanded bank into aileron deflections, and
 * steps the bank by hand for the roll controls. Each heading_step first lays the student's gains
 * over the state. In Auto it then runs the law, lets the bank lag behind the demand and splits
 * that bank over four ailerons; in Manual it levels the wings. The start-up gains are written only
 * by write_heading_start_gains.
 */
#include "autopilot/heading.h"

#include "autopilot/heading_law.h"

namespace fd {

namespace {
constexpr double kTimeStep_ticks = 1;
// The bank follows the demanded bank by a third of the gap per main tick.
constexpr double kBankLagDivisor = 3;
constexpr double kRollStep_deg = 0.3;
// Ailerons on the side away from the bank deflect half as much; outer ones a fifth of inner.
constexpr double kFarSideFactor = 0.5;
constexpr double kNearSideFactor = 1;
constexpr double kOuterToInner = 5;
constexpr double kInnerToBank = 2;

// For d = 10 (a right bank): right inner 10·1/2 = 5, right outer 10/5/2 = 1, left inner −10·0.5/2
// = −2.5, left outer −0.5. A bank of exactly 0 takes the far-side factor on the left.
void split_over_ailerons(SimState& s) {
  const double d = s.dk;
  const double right = d < 0 ? kFarSideFactor : kNearSideFactor;
  const double left = d >= 0 ? kFarSideFactor : kNearSideFactor;
  s.lotka_prawa_wewn = d * right / kInnerToBank;
  s.lotka_prawa_zewn = (d / kOuterToInner) * right / kInnerToBank;
  s.lotka_lewa_wewn = (-d) * left / kInnerToBank;
  s.lotka_lewa_zewn = (-d / kOuterToInner) * left / kInnerToBank;
}
}  // namespace

void write_heading_start_gains(SimState& s) {
  s.Ti_regulatora_kursu = kHeadingStartTi_ticks;
  s.Kp_regulatora_kursu = kHeadingStartKp;
  apply_heading_overrides(s);
}

void apply_heading_overrides(SimState& s) {
  // Only a set override writes here, so clearing one leaves the last gain in state until
  // write_heading_start_gains runs again.
  if (const auto kp = s.tuning.get(TunedLoop::heading, GainParam::kp)) s.Kp_regulatora_kursu = *kp;
  if (const auto ti = s.tuning.get(TunedLoop::heading, GainParam::ti)) s.Ti_regulatora_kursu = *ti;
}

void heading_step(SimState& s) {
  apply_heading_overrides(s);
  if (s.stan_auto_reg_kursu == Mode::Auto) {
    const HeadingLawTerms t = heading_law({.setpoint_deg = s.kurs_wartosc_zadana,
                                           .course_deg = s.kurs,
                                           .bank_limit_deg = s.ogranicznik_przechylu,
                                           .kp = s.Kp_regulatora_kursu,
                                           .ti_ticks = s.Ti_regulatora_kursu,
                                           .last_output_deg = s.Wy_reg_kursu},
                                          s.wy_I_regulatora_kursu, kTimeStep_ticks);
    s.Wy_reg_kursu = t.output_deg;
    // A demand of 30 from a bank of 0 gives 10 after one tick, then 16.7.
    s.dk += (s.Wy_reg_kursu - s.dk) / kBankLagDivisor;
    split_over_ailerons(s);
  }
  // Manual zeroes the bank on every run, so a bank made by the roll steps lasts only until the
  // next heading_step.
  if (s.stan_auto_reg_kursu == Mode::Manual) s.dk = 0;
}

// The bank moves 0.3 degrees per call and stops at the limit; the ailerons are not recomputed
// here.
void roll_right_step(SimState& s) {
  s.dk += kRollStep_deg;
  if (s.dk >= s.ogranicznik_przechylu) s.dk = s.ogranicznik_przechylu;
}

void roll_left_step(SimState& s) {
  s.dk -= kRollStep_deg;
  if (s.dk <= -s.ogranicznik_przechylu) s.dk = -s.ogranicznik_przechylu;
}

}  // namespace fd
