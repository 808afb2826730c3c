#include "autopilot/heading.h"

namespace fd {

namespace {
constexpr double kTimeStep_ticks = 1;
constexpr double kHalfTurn_deg = 180;
constexpr double kFullTurn_deg = 360;
// The bank follows the demanded bank by a third of the gap per main tick.
constexpr double kBankLagDivisor = 3;
constexpr double kRollStep_deg = 0.3;
// Ailerons on the side away from the bank deflect half as much; outer ones a fifth of inner.
constexpr double kFarSideFactor = 0.5;
constexpr double kNearSideFactor = 1;
constexpr double kOuterToInner = 5;
constexpr double kInnerToBank = 2;

// The wrap keeps the sign of the shorter turn but not its size: 340 gives -340, -340 gives 700.
double wrapped_course_error(double e_deg) {
  if (e_deg > kHalfTurn_deg) return -e_deg;
  if (e_deg < -kHalfTurn_deg) return kFullTurn_deg - e_deg;
  return e_deg;
}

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

void heading_step(SimState& s) {
  if (s.stan_auto_reg_kursu == Mode::Auto) {
    const double limit = s.ogranicznik_przechylu;
    double e = wrapped_course_error(s.kurs_wartosc_zadana - s.kurs);
    const double proportional = s.Kp_regulatora_kursu * e;
    if (s.Wy_reg_kursu >= limit || s.Wy_reg_kursu <= -limit) e = 0;
    // Without an integral time (before start-up) the law runs proportional only.
    if (s.Ti_regulatora_kursu != 0) {
      s.wy_I_regulatora_kursu += kTimeStep_ticks * e / s.Ti_regulatora_kursu;
    }
    s.Wy_reg_kursu = s.wy_I_regulatora_kursu + proportional;
    if (s.Wy_reg_kursu > limit) s.Wy_reg_kursu = limit;
    if (s.Wy_reg_kursu < -limit) s.Wy_reg_kursu = -limit;
    s.dk += (s.Wy_reg_kursu - s.dk) / kBankLagDivisor;
    split_over_ailerons(s);
  }
  if (s.stan_auto_reg_kursu == Mode::Manual) s.dk = 0;
}

void roll_right_step(SimState& s) {
  s.dk += kRollStep_deg;
  if (s.dk >= s.ogranicznik_przechylu) s.dk = s.ogranicznik_przechylu;
}

void roll_left_step(SimState& s) {
  s.dk -= kRollStep_deg;
  if (s.dk <= -s.ogranicznik_przechylu) s.dk = -s.ogranicznik_przechylu;
}

}  // namespace fd
