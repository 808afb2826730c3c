/*
 * Checks heading_step and the two roll steps on a SimState built by engaged(), against hand-worked
 * expected values. The values fit one law: the wrapped error e adds e / Ti to
 * wy_I_regulatora_kursu, and Wy_reg_kursu is Kp * e plus that integral, clamped to
 * ±ogranicznik_przechylu. Each tick, dk then closes a third of its gap to the output. With Kp 2
 * and Ti 800, setpoint 190 on heading 180 gives output 20 + 10/800.
 */
#include "autopilot/heading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fd {
namespace {

// The heading channel as start-up leaves it, level and with an idle law.
SimState engaged(double setpoint_deg, double heading_deg, double limiter_deg = 30) {
  SimState s;
  s.stan_auto_reg_kursu = Mode::Auto;
  s.Kp_regulatora_kursu = 2;
  s.Ti_regulatora_kursu = 800;
  s.kurs_wartosc_zadana = setpoint_deg;
  s.kurs = heading_deg;
  s.ogranicznik_przechylu = limiter_deg;
  return s;
}

// Over 180 the error is negated rather than cut by 360, and under -180 it becomes 360 - e: 10 -
// 350 = -340 turns into 700, which the clamp hides but the integral keeps.
TEST(Heading, ErrorWrapKeepsTheSignOfTheShorterTurnButNotItsSize) {
  struct Case {
    double setpoint, heading;
    double integral;  // e / 800 after one step from an idle law
    double output;
  };
  const Case cases[] = {
      {350, 10, -340.0 / 800, -30},  // 340 becomes -340: left through north
      {10, 350, 700.0 / 800, 30},    // -340 becomes 700: right through north
      {360, 180, 180.0 / 800, 30},   // exactly 180 stays: right
      {0, 180, -180.0 / 800, -30},   // exactly -180 stays: left
      {181, 0, -181.0 / 800, -30},   // just over 180 flips
      {0, 181, 541.0 / 800, 30},     // just under -180 becomes 360 - e, not e + 360
      {190, 180, 10.0 / 800, 20 + 10.0 / 800},
      {180, 185, -5.0 / 800, -10 - 5.0 / 800},
  };
  for (const Case& c : cases) {
    SimState s = engaged(c.setpoint, c.heading);
    heading_step(s);
    EXPECT_DOUBLE_EQ(s.wy_I_regulatora_kursu, c.integral) << c.setpoint << " " << c.heading;
    EXPECT_DOUBLE_EQ(s.Wy_reg_kursu, c.output) << c.setpoint << " " << c.heading;
  }
}

// Freezing compares the previous Wy_reg_kursu with the limiter: 30 counts as at the clamp, while
// 29.9 lets the integral grow by e / 800.
TEST(Heading, IntegralFreezesWhileThePreviousOutputStandsAtTheLimiter) {
  struct Case {
    double previous_output, error;
    bool frozen;
  };
  const Case cases[] = {
      {30, 10, true},  // at the clamp: frozen for either sign
      {30, -10, true},   {-30, 10, true},     {-30, -10, true},
      {29.9, 10, false}, {-29.9, -10, false}, {0, 10, false},
  };
  for (const Case& c : cases) {
    SimState s = engaged(180 + c.error, 180);
    s.wy_I_regulatora_kursu = 1.5;
    s.Wy_reg_kursu = c.previous_output;
    heading_step(s);
    const double expected = c.frozen ? 1.5 : 1.5 + c.error / 800;
    EXPECT_DOUBLE_EQ(s.wy_I_regulatora_kursu, expected) << c.previous_output << " " << c.error;
    // The proportional term still acts on the unfrozen error.
    const double unclamped = expected + 2 * c.error;
    EXPECT_DOUBLE_EQ(s.Wy_reg_kursu, std::clamp(unclamped, -30.0, 30.0));
  }
}

// The previous output 0 is under the limiter, so a zero error leaves 45 as it is, and only the
// output is cut to 30.
TEST(Heading, IntegralItselfIsNotClamped) {
  SimState s = engaged(180, 180);
  s.wy_I_regulatora_kursu = 45;
  heading_step(s);
  EXPECT_DOUBLE_EQ(s.wy_I_regulatora_kursu, 45);
  EXPECT_DOUBLE_EQ(s.Wy_reg_kursu, 30);
}

TEST(Heading, BankFollowsTheOutputByAThirdOfTheGapPerTick) {
  SimState s = engaged(270, 180);  // output pinned at 30
  const double expected[] = {10, 10 + 20.0 / 3, 10 + 20.0 / 3 + 40.0 / 9};
  for (double dk : expected) {
    heading_step(s);
    EXPECT_NEAR(s.dk, dk, 1e-12);
  }
}

// The previous output 25 is over the new limiter 10, so the integral freezes; the output clamps to
// 10 and dk moves by (10 - 25) / 3 to 20.
TEST(Heading, LoweringTheLimiterPullsTheBankTowardTheNewClampByAThird) {
  SimState s = engaged(270, 180, 10);
  s.dk = 25;
  s.Wy_reg_kursu = 25;
  heading_step(s);
  EXPECT_DOUBLE_EQ(s.Wy_reg_kursu, 10);
  EXPECT_DOUBLE_EQ(s.dk, 20);
}

// With dk 10 after the step, the right ailerons take dk / 2 and dk / 10 and the left ones -dk / 4
// and -dk / 20; a negative dk mirrors this.
TEST(Heading, AileronSplitGivesTheBankedSideTheFullShare) {
  struct Case {
    double dk_before;  // with the limiter at 0 the new bank is two thirds of it
    double right_inner, right_outer, left_inner, left_outer;
  };
  const Case cases[] = {
      {15, 5, 1, -2.5, -0.5},
      {-15, -2.5, -0.5, 5, 1},
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SimState s = engaged(180, 180, 0);
    s.dk = c.dk_before;
    heading_step(s);
    EXPECT_DOUBLE_EQ(s.dk, c.dk_before * 2 / 3);
    EXPECT_DOUBLE_EQ(s.lotka_prawa_wewn, c.right_inner) << c.dk_before;
    EXPECT_DOUBLE_EQ(s.lotka_prawa_zewn, c.right_outer) << c.dk_before;
    EXPECT_DOUBLE_EQ(s.lotka_lewa_wewn, c.left_inner) << c.dk_before;
    EXPECT_DOUBLE_EQ(s.lotka_lewa_zewn, c.left_outer) << c.dk_before;
  }
}

// At limiter 0 the previous output 0 counts as clamped, so the integral stays 0 and dk loses a
// third per tick: 9 becomes 9 * (2/3)^5.
TEST(Heading, LimiterZeroHoldsTheOutputAtZeroAndFreezesTheIntegral) {
  SimState s = engaged(90, 180, 0);
  s.dk = 9;
  for (int tick = 0; tick < 5; ++tick) {
    heading_step(s);
    EXPECT_DOUBLE_EQ(s.Wy_reg_kursu, 0);
    EXPECT_DOUBLE_EQ(s.wy_I_regulatora_kursu, 0);
  }
  EXPECT_NEAR(s.dk, 9 * std::pow(2.0 / 3, 5), 1e-12);
  s.dk = 0;
  roll_right_step(s);
  EXPECT_DOUBLE_EQ(s.dk, 0);
  roll_left_step(s);
  EXPECT_DOUBLE_EQ(s.dk, 0);
}

// Manual zeroes dk but keeps the output, integral and ailerons of the earlier auto step; the last
// check shows those ailerons were not already zero.
TEST(Heading, ManualModeLevelsTheWingsAndKeepsEverythingElse) {
  SimState s = engaged(200, 180);
  heading_step(s);
  const SimState before = s;
  s.stan_auto_reg_kursu = Mode::Manual;
  s.dk = 7;
  heading_step(s);
  EXPECT_DOUBLE_EQ(s.dk, 0);
  EXPECT_DOUBLE_EQ(s.Wy_reg_kursu, before.Wy_reg_kursu);
  EXPECT_DOUBLE_EQ(s.wy_I_regulatora_kursu, before.wy_I_regulatora_kursu);
  EXPECT_DOUBLE_EQ(s.lotka_prawa_wewn, before.lotka_prawa_wewn);
  EXPECT_DOUBLE_EQ(s.lotka_lewa_zewn, before.lotka_lewa_zewn);
  EXPECT_NE(s.lotka_prawa_wewn, 0);
}

// The manual step leaves Wy_reg_kursu at 30, so on the return to auto the freeze still sees the
// clamp and holds the integral.
TEST(Heading, BackToAutoTheFreezeTestSeesTheLastOutputInAuto) {
  SimState s = engaged(270, 180);
  heading_step(s);  // output 30
  s.stan_auto_reg_kursu = Mode::Manual;
  heading_step(s);
  s.stan_auto_reg_kursu = Mode::Auto;
  const double integral = s.wy_I_regulatora_kursu;
  heading_step(s);
  EXPECT_DOUBLE_EQ(s.wy_I_regulatora_kursu, integral);
}

// Ti 0 leaves the integral at 0, so the output is the proportional part alone, 2 * 10.
TEST(Heading, WithoutAnIntegralTimeTheLawStaysFinite) {
  SimState s = engaged(190, 180);
  s.Ti_regulatora_kursu = 0;
  heading_step(s);
  EXPECT_DOUBLE_EQ(s.wy_I_regulatora_kursu, 0);
  EXPECT_DOUBLE_EQ(s.Wy_reg_kursu, 20);
}

// A step moves dk by 0.3 and stops at the limiter, so 29.8 ends at 30; from beyond the limiter a
// step outward snaps to it, while one back moves 0.3.
TEST(Roll, StepsMoveTheBankByThreeTenthsWithinTheLimiter) {
  struct Case {
    double dk, limiter;
    bool right;
    double expected;
  };
  const Case cases[] = {
      {0, 30, true, 0.3},      {0, 30, false, -0.3},  {29.8, 30, true, 30},
      {-29.8, 30, false, -30}, {25, 20, true, 20},     // above the limiter: to it at once
      {-25, 20, false, -20},   {25, 20, false, 24.7},  // rolling back from beyond it is free
      {10, 10, true, 10},      {-10, 10, false, -10},
  };
  for (const Case& c : cases) {
    SimState s;
    s.dk = c.dk;
    s.ogranicznik_przechylu = c.limiter;
    c.right ? roll_right_step(s) : roll_left_step(s);
    EXPECT_NEAR(s.dk, c.expected, 1e-12) << c.dk << " " << c.limiter << " " << c.right;
  }
}

// Five right steps give dk 1.5; zero error makes the output 0, so the heading step takes a third
// off, leaving 1.0.
TEST(Roll, InAutoTheHeadingStepPullsARollOffsetBack) {
  SimState s = engaged(180, 180);
  for (int i = 0; i < 5; ++i) roll_right_step(s);
  EXPECT_NEAR(s.dk, 1.5, 1e-12);
  heading_step(s);
  EXPECT_NEAR(s.dk, 1.0, 1e-12);
}

}  // namespace
}  // namespace fd
