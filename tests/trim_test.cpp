/*
 * Tests trim_step, which turns the lift excess dFnosnej into an angle of attack. It works through
 * a gain on the excess and an integral that changes by the excess in kN over 200. Each test builds
 * a SimState from the excess, the previous output and the integral, takes one step, and checks one
 * thing. That is either the gain, whether the integral moves, the output and its clamp to -2
 * through 13, or the diagnostic rows. The cases show the proportional term to be minus the gain
 * times the excess in kN.
 */
#include "autopilot/trim.h"

#include <gtest/gtest.h>

#include <string>

#include "core/format.h"

namespace fd {
namespace {

// Sets only the three inputs trim_step is tested on; the rest of the state keeps its defaults.
SimState trimming(double excess_lift_N, double previous_output_deg, double integral_deg) {
  SimState s;
  s.dFnosnej = excess_lift_N;
  s.Wy_reg_trymu = previous_output_deg;
  s.wy_I_regulatora_trymu = integral_deg;
  return s;
}

// With a previous output of 13 the integral is held, so the output is the integral plus P:
// -(0.0001 × -0.3 kN) = +0.00003.
TEST(Trim, FirstStepAfterStartUpIsFrozenAtThirteen) {
  // Start-up leaves the output at 13 and preset 4's integral 1.567; the lift is slightly short.
  SimState s = trimming(-300, 13, 1.567);
  trim_step(s);
  EXPECT_DOUBLE_EQ(s.wy_I_regulatora_trymu, 1.567);
  EXPECT_DOUBLE_EQ(s.Wy_reg_trymu, 1.567 + 0.3 * 0.0001);
  EXPECT_DOUBLE_EQ(s.kat_natarcia, s.Wy_reg_trymu);
}

// The gain is 0.0001 up to and including 25 kN, and above that 0.0001 × kN / 5, so just past 25 kN
// it jumps to about 0.0005; a deficit of any size keeps the base gain.
TEST(Trim, GainGrowsOnlyWithALiftExcessAboveTwentyFiveKilonewtons) {
  struct Case {
    double excess_N;
    double gain;
  };
  const Case cases[] = {
      {25000, 0.0001},    {25010, 0.0001 * 25.01 / 5},
      {50000, 0.001},     {100000, 0.0001 * 20},
      {0, 0.0001},        {-50000, 0.0001},
      {-1000000, 0.0001},
  };
  for (const Case& c : cases) {
    SimState s = trimming(c.excess_N, 5, 5);
    trim_step(s);
    EXPECT_NEAR(s.Kp_regulatora_trymu, c.gain, 1e-15) << c.excess_N;
    EXPECT_DOUBLE_EQ(s.Ti_regulatora_trymu, 200);
  }
}

TEST(Trim, ProportionalTermGrowsWithTheSquareOfALargeExcess) {
  for (double excess_kN : {30.0, 60.0, 90.0}) {
    SimState s = trimming(excess_kN * 1000, 5, 5);
    trim_step(s);
    // At 60 kN the gain is 0.0012 and P is -0.072. The integral goes from 5 to 4.7, so the output
    // is 4.628.
    const double proportional = -0.0001 * excess_kN * excess_kN / 5;
    EXPECT_NEAR(s.Wy_reg_trymu, 5 - excess_kN / 200 + proportional, 1e-12) << excess_kN;
  }
}

// At a previous output of 13 or more the integral is held for either sign. At -2 or less it is
// held only for an excess. In between it always integrates by -kN/200.
TEST(Trim, IntegralHoldDiffersBetweenTheEnds) {
  struct Case {
    double previous_output, excess_kN;
    bool integrates;
  };
  const Case cases[] = {
      {13, 10, false},  // stall end: held for both signs
      {13, -10, false},  {14, -10, false},
      {-2, 10, false},  // low end: an excess would drive it further down
      {-2, -10, true},  // a deficit lets it grow again
      {-2.5, 10, false}, {12.9, 10, true},
      {-1.9, 10, true},
  };
  for (const Case& c : cases) {
    SimState s = trimming(c.excess_kN * 1000, c.previous_output, 4);
    trim_step(s);
    const double expected = c.integrates ? 4 - c.excess_kN / 200 : 4;
    EXPECT_DOUBLE_EQ(s.wy_I_regulatora_trymu, expected) << c.previous_output << " " << c.excess_kN;
  }
}

TEST(Trim, AngleOfAttackStaysWithinMinusTwoAndThirteen) {
  struct Case {
    double integral, excess_kN;
    double angle;
  };
  const Case cases[] = {
      {-2.007, 0, -2},  // a preset's integral slightly below the range
      {-5.92, 1, -2},  {14, -1, 13}, {12.999, -100, 13}, {6, 0, 6},
  };
  for (const Case& c : cases) {
    SimState s = trimming(c.excess_kN * 1000, 5, c.integral);
    // The prior angle starts out of range, so each result shows the angle is set from this step's
    // output and clamped, not carried over.
    s.kat_natarcia = -2.007;
    trim_step(s);
    EXPECT_NEAR(s.kat_natarcia, c.angle, 1e-12) << c.integral;
    EXPECT_DOUBLE_EQ(s.Wy_reg_trymu, s.kat_natarcia);
  }
}

TEST(Trim, IntegralTermIsNotClamped) {
  SimState s = trimming(-1000, 5, 20);
  trim_step(s);
  // The integral grows unclamped to 20.005 while the output is clamped to 13.
  EXPECT_DOUBLE_EQ(s.wy_I_regulatora_trymu, 20 + 1.0 / 200);
  EXPECT_DOUBLE_EQ(s.Wy_reg_trymu, 13);
}

TEST(Trim, AtThirteenTheAngleLeavesOnlyWhenTheProportionalTermBringsItDown) {
  // Held at 13, the integral stays at 14 and the output 14.0001 clamps to 13; the next step still
  // holds it, so only the large P can pull the angle down, to 14 - 1.8 = 12.2.
  SimState s = trimming(-1000, 13, 14);
  trim_step(s);
  EXPECT_DOUBLE_EQ(s.kat_natarcia, 13);
  EXPECT_DOUBLE_EQ(s.wy_I_regulatora_trymu, 14);
  s.dFnosnej = 300000;  // 300 kN excess: P = -0.0001 * 300^2 / 5 = -1.8
  trim_step(s);
  EXPECT_DOUBLE_EQ(s.wy_I_regulatora_trymu, 14);
  EXPECT_NEAR(s.kat_natarcia, 12.2, 1e-12);
}

TEST(Trim, WritesItsDiagnosticsRows) {
  // Fixes the decimal mark so the value texts do not depend on an earlier setting.
  set_decimal_separator(".");
  // The integral moves from 1 by 100/200 to 0.5, and the output is 0.5 - 0.2 = 0.3; the error rows
  // show the excess negated, -100 kN.
  SimState s = trimming(100000, 5, 1);  // 100 kN excess: gain 0.002, P -0.2
  s.diag_left[16] = {"kept", 7, "0.0"};
  trim_step(s);
  struct Row {
    const DiagTable& table;
    int row;
    std::string label, value;
  };
  const Row rows[] = {
      {s.diag_left, 11, "wy_P", "-0.2"},
      {s.diag_left, 12, "wy_I_reg_trymu", "0.5000"},
      {s.diag_left, 13, "Wy_reg_trymu", "0.3"},
      {s.diag_left, 14, "uchyb trymera", "-100.0"},
      {s.diag_left, 15, "uchyb tr przed całką", "-100.0"},
      {s.diag_left, 19, "mierzone", "100.0"},
      {s.diag_left, 20, "we_regulatora", "100.0"},
      {s.diag_right, 20, "Kp_reg_trymu", "0.002000"},
      {s.diag_left, 16, "kept", "7.0"},
      {s.diag_right, 19, "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.table[r.row].label, r.label) << r.row;
    EXPECT_EQ(r.table[r.row].value(), r.value) << r.row;
  }
}

TEST(Trim, DiagnosticsShowTheOutputBeforeItsClampAndTheHeldError) {
  set_decimal_separator(".");
  // The previous output of 13 holds the integral at 14. Row 13 shows the unclamped 14.0002 as
  // 14.0, row 14 the error of 2 kN, and row 15 the error actually integrated, 0.
  SimState s = trimming(-2000, 13, 14);
  trim_step(s);
  EXPECT_EQ(s.diag_left[13].value(), "14.0");
  EXPECT_EQ(s.diag_left[14].value(), "2.0");
  EXPECT_EQ(s.diag_left[15].value(), "0.0");
  EXPECT_DOUBLE_EQ(s.kat_natarcia, 13);
}

}  // namespace
}  // namespace fd
