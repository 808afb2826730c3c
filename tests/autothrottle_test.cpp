/*
 * Checks autothrottle_step one law at a time on a fresh Sim from flying(): the gain schedule, the
 * clamp on the speed error, the frozen integral, the bank addition, the power lag, the lever's
 * rounding and the hand-over to manual near the ground. Each test sets the SimState fields it
 * cares about, takes one or more steps and reads the gain, the command, the integral, the stored
 * previous error, the power and the lever back from the same state. The previous error starts at
 * its default in flying(), so a first step's difference term weighs the whole error.
 */
#include "autopilot/autothrottle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "deck/sim.h"
#include "deck/steps.h"

namespace fd {
namespace {

// An aircraft at `V_mps` with the autothrottle engaged, its law idle and its last command well
// inside the range (so nothing is frozen). 100 m/s is exactly 360 km/h.
std::unique_ptr<Sim> flying(double V_mps, double setpoint_kmh) {
  auto sim = std::make_unique<Sim>();
  SimState& s = sim->s;
  s.stan_auto_reg_prekosci = Mode::Auto;
  s.stan_auto_reg_ILS_wysokosci = Mode::Manual;
  s.wysokosc = 1000;
  s.V = V_mps;
  s.predkosc_wartosc_zadana = setpoint_kmh;
  // A previous command of 50 is strictly between 0 and 100, so the first step's integral is not
  // frozen.
  s.Wy_reg_predkosci = 50;
  // The starting power: tests that check the power expect it to move half of the way from here
  // towards the target.
  s.moc_do_wyswietlania = 48.178;
  return sim;
}

TEST(Autothrottle, GainScheduleClampAndCommand) {
  struct Case {
    double V_mps, setpoint_kmh;
    double gain, command;
  };
  const Case cases[] = {
      // 50 below: gain 4 * 5, clamped error 30, P 600: full throttle.
      {100, 410, 20, 100},
      // 50 above: gain stays 4, error -30, P -120: closed.
      {100, 310, 4, 0},
      // Exactly 10 below does not raise the gain (e / 10 = 1 is not above 1).
      {100, 370, 4, 40 + 10.0 / 15 + 30},
      // 20 below doubles it.
      {100, 380, 8, 100},
      // 2 below: P 8, I 2/15, D 3 * 2.
      {100, 362, 4, 8 + 2.0 / 15 + 6},
      // At 300 m/s and above: gain 0.7, derivative weight 5.
      {300, 1082, 0.7, 1.4 + 2.0 / 15 + 10},
      {299.99, 3.6 * 299.99 + 2, 4, 8 + 2.0 / 15 + 6},
  };
  for (const Case& c : cases) {
    auto sim = flying(c.V_mps, c.setpoint_kmh);
    autothrottle_step(sim->s);
    EXPECT_NEAR(sim->s.Kp_regulatora_predkosci, c.gain, 1e-9) << c.setpoint_kmh;
    EXPECT_NEAR(sim->s.Wy_reg_predkosci, c.command, 1e-9) << c.setpoint_kmh;
    // The integral time is 15 whatever the speed, so each step adds error / 15 to the integral.
    EXPECT_DOUBLE_EQ(sim->s.Ti_regulatora_predkosci, 15);
  }
}

TEST(Autothrottle, ErrorIsClampedAtThirtyBeforeIntegralAndDifference) {
  // The error is 210 - 360 = -150, clamped to -30. The integral then gains -30 / 15 = -2, and -30
  // is stored as the previous error.
  auto sim = flying(100, 210);  // 150 above
  autothrottle_step(sim->s);
  EXPECT_DOUBLE_EQ(sim->s.wy_I_regulatora_predkosci, -30.0 / 15);
  EXPECT_DOUBLE_EQ(sim->s.uchyb_stary_reg_predkosci, -30);
}

TEST(Autothrottle, IntegralFreezesWhileTheCommandStandsAtEitherEnd) {
  struct Case {
    double previous_command;
    bool frozen;
  };
  // Only a previous command standing exactly at 0 or 100 freezes the integral; 0.1 inside either
  // end does not.
  const Case cases[] = {{100, true}, {0, true}, {99.9, false}, {0.1, false}};
  for (const Case& c : cases) {
    // The setpoint is 365 against 360 km/h, so the error is 5.
    auto sim = flying(100, 365);
    SimState& s = sim->s;
    s.Wy_reg_predkosci = c.previous_command;
    s.wy_I_regulatora_predkosci = 20;
    s.uchyb_stary_reg_predkosci = 4;
    autothrottle_step(sim->s);
    // When frozen, the integral stays at 20 and the stored previous error becomes 0 instead of 5.
    const double e = c.frozen ? 0 : 5;
    EXPECT_DOUBLE_EQ(s.wy_I_regulatora_predkosci, 20 + e / 15) << c.previous_command;
    EXPECT_DOUBLE_EQ(s.uchyb_stary_reg_predkosci, e) << c.previous_command;
    // P uses the error before the freeze; D the frozen one.
    EXPECT_NEAR(s.Wy_reg_predkosci, 4 * 5 + (20 + e / 15) + 3 * (e - 4), 1e-12);
  }
}

// The first step is frozen by the command at 0 and stores 0 as the previous error; the integral of
// -200 keeps the command clamped at 0. Once released, the second step's difference is 10 - 0, so D
// takes 3 * 10.
TEST(Autothrottle, LeavingTheClampTheDifferenceTermTakesTheWholeError) {
  auto sim = flying(100, 370);
  SimState& s = sim->s;
  s.wy_I_regulatora_predkosci = -200;
  s.Wy_reg_predkosci = 0;  // command at the bottom: frozen, previous error becomes 0
  autothrottle_step(sim->s);
  EXPECT_DOUBLE_EQ(s.uchyb_stary_reg_predkosci, 0);
  EXPECT_DOUBLE_EQ(s.Wy_reg_predkosci, 0);
  s.wy_I_regulatora_predkosci = 0;
  s.Wy_reg_predkosci = 50;
  autothrottle_step(sim->s);
  EXPECT_NEAR(s.Wy_reg_predkosci, 40 + 10.0 / 15 + 3 * 10, 1e-12);
}

// The setpoint of 362 gives a command of about 14.1, far enough under 100 that the 9 added for the
// bank is not lost to the clamp.
TEST(Autothrottle, BankOfThirtyEitherWayAddsNine) {
  for (double bank : {30.0, -30.0}) {
    auto level = flying(100, 362);
    auto banked = flying(100, 362);
    banked->s.dk = bank;
    autothrottle_step(level->s);
    autothrottle_step(banked->s);
    EXPECT_NEAR(banked->s.dodatek_dk, 9, 1e-12);
    EXPECT_NEAR(banked->s.Wy_reg_predkosci - level->s.Wy_reg_predkosci, 9, 1e-12) << bank;
  }
}

TEST(Autothrottle, PowerClosesHalfTheGapAndTheLeverTakesTheWholeCommand) {
  struct Case {
    double integral;  // with no error the command is the integral alone
    int lever;
  };
  // With a setpoint of 360 the error is 0, so the command is the integral. The lever is that
  // command rounded to a whole number, with halves going to the even neighbour: 42.5 gives 42,
  // 43.5 gives 44, 0.5 gives 0 and 99.5 gives 100.
  const Case cases[] = {{42.5, 42}, {43.5, 44}, {42.4, 42}, {42.6, 43}, {0.5, 0}, {99.5, 100}};
  for (const Case& c : cases) {
    auto sim = flying(100, 360);
    sim->s.wy_I_regulatora_predkosci = c.integral;
    autothrottle_step(sim->s);
    EXPECT_DOUBLE_EQ(sim->s.Wy_reg_predkosci, c.integral);
    EXPECT_EQ(sim->p.vscroll[ctl::kThrottleLever].value(), c.lever) << c.integral;
    // The power target uses the unconverted command.
    EXPECT_DOUBLE_EQ(sim->s.moc_do_wyswietlania, 48.178 + (33 + 0.67 * c.integral - 48.178) / 2);
    EXPECT_DOUBLE_EQ(sim->s.moc_silnik_lewy_wzgledna, sim->s.moc_do_wyswietlania);
    EXPECT_DOUBLE_EQ(sim->s.moc_silnik_prawy_wzgledna, sim->s.moc_do_wyswietlania);
  }
}

TEST(Autothrottle, ManualPowerFollowsTheLeverHalvingTheGap) {
  struct Case {
    int lever;
    double settles_at;
  };
  // In manual the target is 33 + 0.67 * lever, so a lever of 0 settles at 33, 100 at 100 and 50 at
  // 66.5.
  const Case cases[] = {{0, 33}, {100, 100}, {50, 66.5}};
  for (const Case& c : cases) {
    auto sim = flying(100, 360);
    SimState& s = sim->s;
    s.stan_auto_reg_prekosci = Mode::Manual;
    sim->s.throttle_lever = c.lever;
    double gap = c.settles_at - s.moc_do_wyswietlania;
    // The gap halves on each step, so after 40 steps it is under 1e-9 and the power has settled.
    for (int step = 0; step < 40; ++step) {
      autothrottle_step(sim->s);
      gap /= 2;
      ASSERT_NEAR(c.settles_at - s.moc_do_wyswietlania, gap, 1e-9) << c.lever;
    }
    EXPECT_NEAR(s.moc_silnik_lewy_wzgledna, c.settles_at, 1e-9);
    EXPECT_NEAR(s.moc_silnik_prawy_wzgledna, c.settles_at, 1e-9);
    // The law and the lever are left alone.
    EXPECT_DOUBLE_EQ(s.Wy_reg_predkosci, 50);
    EXPECT_EQ(sim->p.vscroll[ctl::kThrottleLever].value(), c.lever);
  }
}

TEST(Autothrottle, IlsApproachLetsGoBelowTenMetresInTheSameStep) {
  struct Case {
    Mode ils_mode;
    double altitude;
    Mode speed_mode;
  };
  // Only ILS altitude mode in auto together with an altitude strictly below 10 m hands the speed
  // to manual; exactly 10 m, or ILS in manual at 5 m, leaves the autothrottle in auto.
  const Case cases[] = {{Mode::Auto, 9.9, Mode::Manual},
                        {Mode::Auto, 0, Mode::Manual},
                        {Mode::Auto, 10, Mode::Auto},
                        {Mode::Manual, 5, Mode::Auto}};
  for (const Case& c : cases) {
    auto sim = flying(100, 410);
    SimState& s = sim->s;
    s.stan_auto_reg_ILS_wysokosci = c.ils_mode;
    s.wysokosc = c.altitude;
    sim->s.throttle_lever = 20;
    autothrottle_step(sim->s);
    EXPECT_EQ(s.stan_auto_reg_prekosci, c.speed_mode) << c.ils_mode << " " << c.altitude;
    // After the hand-over the same step already drives the power from the lever of 20 (target
    // 46.4) and leaves the law's command at 50. When it stays in auto, the setpoint of 410 gives
    // full throttle.
    if (s.stan_auto_reg_prekosci == Mode::Manual) {
      EXPECT_DOUBLE_EQ(s.moc_do_wyswietlania, 48.178 + (33 + 0.67 * 20 - 48.178) / 2);
      EXPECT_DOUBLE_EQ(s.Wy_reg_predkosci, 50);
    } else {
      EXPECT_DOUBLE_EQ(s.Wy_reg_predkosci, 100);
    }
  }
}

// Setting the mode back to auto by hand does not stick: the next step near the ground hands it to
// manual again.
TEST(Autothrottle, ClickBackToAutoNearTheGroundIsUndoneByTheNextStep) {
  auto sim = flying(70, 250);
  sim->s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
  sim->s.wysokosc = 5;
  autothrottle_step(sim->s);
  ASSERT_EQ(sim->s.stan_auto_reg_prekosci, Mode::Manual);
  sim->s.stan_auto_reg_prekosci = Mode::Auto;
  autothrottle_step(sim->s);
  EXPECT_EQ(sim->s.stan_auto_reg_prekosci, Mode::Manual);
}

}  // namespace
}  // namespace fd
