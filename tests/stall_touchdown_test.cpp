/*
 * Drives stall_touchdown_step through a fixture that sets the angle of attack, altitude and
 * vertical speed, then reads the speed window, the stall warning and the touchdown verdict. The
 * tests pin the step's thresholds: stall protection at an angle of 13 or more only above 50 m, a
 * yellow band above 12.5 and under 13, and a verdict judged on the ground from the last airborne
 * vertical speed. Several tests run a sequence of ticks on one fixture, so each expectation
 * depends on what the earlier ticks left in sim.
 */
#include "approach/stall_touchdown.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "deck/startup.h"
#include "deck/steps.h"

namespace fd {
namespace {

struct StallTouchdownTest : ::testing::Test {
  Sim sim;
  // form_load runs before any tick, so the modes and labels start from their loaded values and the
  // verdict label starts hidden.
  StallTouchdownTest() { form_load(sim); }

  // One call is one tick of the step; the default vs of -2 falls in the band judged "touchdown
  // correct".
  void fly(double aoa, double altitude, double vs = -2) {
    sim.s.kat_natarcia = aoa;
    sim.s.wysokosc = altitude;
    sim.s.Vpionowa = vs;
    stall_touchdown_step(sim);
  }
  const Label& speed_window() const { return sim.p.okno[ctl::kSpeedWindow]; }
  const Label& warning() const { return sim.p.etykietka[ctl::kStallWarning]; }
  const Label& verdict() const { return sim.p.etykietka[ctl::kTouchdownVerdict]; }
};

// Both bounds are at their edge: 13 is the lowest stalling angle and 50.1 is just above the 50 m
// floor.
TEST_F(StallTouchdownTest, StallAtTheStallAngleAboveFiftyMetres) {
  sim.s.stan_auto_regulatora_wysokosci = Mode::Auto;
  sim.s.stan_auto_regulatora_opadania = Mode::Waiting;
  fly(13, 50.1);
  EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, Mode::Forced);
  EXPECT_EQ(sim.s.stan_auto_regulatora_opadania, Mode::Manual);
  EXPECT_EQ(sim.s.stall_latched, 1);
  EXPECT_TRUE(warning().visible);
  EXPECT_EQ(warning().caption, "Trrrrrrrrr");
  EXPECT_EQ(speed_window().back, kRed);
  EXPECT_EQ(speed_window().fore, kBlack);
}

// At exactly 50 m even an angle of 14 leaves the mode, the latch and the warning alone, and the
// window's colour is not rewritten.
TEST_F(StallTouchdownTest, NoProtectionAtOrBelowFiftyMetres) {
  fly(12.75, 1000);  // leaves the speed window yellow
  sim.s.stan_auto_regulatora_wysokosci = Mode::Auto;
  fly(14, 50);
  EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, Mode::Auto);
  EXPECT_EQ(sim.s.stall_latched, 0);
  EXPECT_FALSE(warning().visible);
  EXPECT_EQ(speed_window().back, kYellow);  // as the previous call left it
  EXPECT_EQ(speed_window().fore, kBlack);
}

TEST_F(StallTouchdownTest, SpeedWindowColourBands) {
  struct Case {
    double aoa, altitude;
    Rgb back, fore;
  };
  // Bands by angle: up to 12.5 black on white, above 12.5 and under 13 yellow on black, 13 and up
  // red on black; the last case shows a negative angle on the ground still writes black on white.
  const Case cases[] = {
      {5, 1000, kBlack, kWhite},      {12.5, 1000, kBlack, kWhite},
      {12.51, 1000, kYellow, kBlack}, {12.75, 1000, kYellow, kBlack},
      {12.99, 1000, kYellow, kBlack}, {13, 1000, kRed, kBlack},
      {20, 1000, kRed, kBlack},       {-3, 0, kBlack, kWhite},
  };
  // The cases share one fixture, but each writes its own colour, since none stalls at or below 50
  // m.
  for (const Case& c : cases) {
    fly(c.aoa, c.altitude);
    EXPECT_EQ(speed_window().back, c.back) << c.aoa;
    EXPECT_EQ(speed_window().fore, c.fore) << c.aoa;
  }
}

// Recovery does not restore the modes held before the stall: both stay Manual until the pilot
// engages them again.
TEST_F(StallTouchdownTest, StallEntryAndExitHandBackManualModes) {
  struct Step {
    double aoa, altitude;
    Mode alt_mode;
    Mode vertical_mode;
    bool warning;
  };
  sim.s.stan_auto_regulatora_wysokosci = Mode::Auto;
  sim.s.stan_auto_regulatora_opadania = Mode::Waiting;
  const Step steps[] = {
      {10, 1000, Mode::Auto, Mode::Waiting, false},    // normal: the mode is written straight back
      {13.2, 1000, Mode::Forced, Mode::Manual, true},  // stall
      {13.5, 990, Mode::Forced, Mode::Manual, true},   // still stalled
      {12, 980, Mode::Manual, Mode::Manual, false},    // recovered: the pilot re-engages by hand
      {11, 970, Mode::Manual, Mode::Manual, false},
  };
  for (const Step& st : steps) {
    fly(st.aoa, st.altitude);
    EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, st.alt_mode) << st.aoa;
    EXPECT_EQ(sim.s.stan_auto_regulatora_opadania, st.vertical_mode) << st.aoa;
    EXPECT_EQ(warning().visible, st.warning) << st.aoa;
  }
}

// Each stalled tick above 50 m rewrites both modes, so a choice made mid-stall lasts only until
// the next tick; once the angle is under 13 the step leaves the modes as set.
TEST_F(StallTouchdownTest, AModeChosenDuringTheStallIsOverwritten) {
  sim.s.stan_auto_regulatora_wysokosci = Mode::Auto;
  fly(14, 1000);
  sim.s.stan_auto_regulatora_wysokosci = Mode::Auto;  // the pilot re-engages too early
  sim.s.stan_auto_regulatora_opadania = Mode::Waiting;
  fly(14, 995);
  EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, Mode::Forced);
  EXPECT_EQ(sim.s.stan_auto_regulatora_opadania, Mode::Manual);
  fly(10, 990);
  sim.s.stan_auto_regulatora_wysokosci = Mode::Auto;  // after the stall the choice stands
  fly(10, 985);
  EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, Mode::Auto);
}

// Crossing 50 m while stalled turns Forced into Manual and hides the warning, but an angle of 13
// or more at or below 50 m does not repaint the window.
TEST_F(StallTouchdownTest, DescendingThroughFiftyMetresInAStall) {
  sim.s.stan_auto_regulatora_wysokosci = Mode::Auto;
  fly(14, 60);
  EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, Mode::Forced);
  fly(14, 50);
  EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, Mode::Manual);
  EXPECT_FALSE(warning().visible);
  EXPECT_EQ(speed_window().back, kRed);  // red until the angle of attack falls under 13
  fly(13.5, 40);
  EXPECT_EQ(speed_window().back, kRed);
  fly(12.9, 30);
  EXPECT_EQ(speed_window().back, kYellow);
}

// Bands on the last airborne vertical speed: under -7 catastrophe, -7 up to under -4 hard landing,
// -4 up to under 0 correct, and 0 or climbing a shown but empty caption.
TEST_F(StallTouchdownTest, VerdictBounds) {
  struct Case {
    double last_vs;
    std::string_view verdict;
  };
  const Case cases[] = {
      {-7.01, "catastrophe"},
      {-7, "hard landing"},
      {-4.01, "hard landing"},
      {-4, "touchdown correct"},
      {-0.5, "touchdown correct"},
      {0, ""},
      {1.5, ""},
  };
  // All cases share one fixture, so each airborne tick must hide the previous verdict and each
  // ground tick must judge afresh.
  for (const Case& c : cases) {
    fly(5, 3, c.last_vs);  // the last airborne tick
    EXPECT_FALSE(verdict().visible) << c.last_vs;
    fly(5, 0, 0);  // the ground tick zeroes the vertical speed; that 0 is not judged
    EXPECT_EQ(sim.s.touchdown_vs, c.last_vs);
    EXPECT_TRUE(verdict().visible) << c.last_vs;
    EXPECT_EQ(verdict().caption, c.verdict) << c.last_vs;
  }
}

// With no airborne tick touchdown_vs keeps its start value 0, which lands in the empty band.
TEST_F(StallTouchdownTest, VerdictNeverSetShowsAnEmptyLabel) {
  EXPECT_FALSE(verdict().visible);
  fly(5, 0, 0);
  EXPECT_TRUE(verdict().visible);
  EXPECT_EQ(verdict().caption, "");
}

// The second ground tick does not re-judge the ground's 0 into an empty caption; the first verdict
// stands until altitude is above 0.
TEST_F(StallTouchdownTest, VerdictStaysOnTheGroundAndGoesWhenAirborne) {
  fly(5, 10, -3);
  fly(5, 0, 0);
  fly(5, 0, 0);
  EXPECT_TRUE(verdict().visible);
  EXPECT_EQ(verdict().caption, "touchdown correct");
  fly(5, 0.5, 1);
  EXPECT_FALSE(verdict().visible);
}

}  // namespace
}  // namespace fd
