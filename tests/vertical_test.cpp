/*
 * Checks the vertical autopilot chain: an increment-form PI law on altitude error, a second PI law
 * on vertical speed toward the limiter setpoint, the limiter's range switching and sign drawing,
 * and the elevator step. The elevator step picks which law drives an actuator held between 0 and
 * 100 and turns it into a deflection. Laws that only touch numbers run on a bare SimState.
 * vertical_speed_step needs a Sim built on the fake surface, because it reads and writes the
 * vertical scroll bar and draws into the limiter-signs picture. Within one tick the altitude law
 * runs before the elevator step, and the elevator step's mode state machine runs before it chooses
 * the increment.
 */
#include "autopilot/vertical.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "deck/sim.h"
#include "deck/steps.h"
#include "tests/support/fake_surface.h"

namespace fd {
namespace {

using testing::drawn;

// Scroll-bar bounds in the order the bar reports them, compared member by member through the
// defaulted equality; kClimb stores 7 as min and 0 as max, just as range_of reads them back.
struct Range {
  int min, max;
  friend bool operator==(const Range&, const Range&) = default;
};
// The three ranges the limiter is switched among: climb covers 0..7, descent 0..-7, and full spans
// both.
constexpr Range kClimb{7, 0};
constexpr Range kDescent{0, -7};
constexpr Range kFull{7, -7};

// Builds a Sim whose limiter setpoint already sits in the given range. The altitude law defaults
// to Auto and the vertical law to Waiting, the pair under which the altitude error switches the
// limiter's range.
std::unique_ptr<Sim> limiter_sim(Range range, int limiter, Mode altitude_mode = Mode::Auto,
                                 Mode vertical_mode = Mode::Waiting) {
  auto sim = std::make_unique<Sim>(testing::make_fake_surface);
  // The limiter first in the full range, then brought into the one asked for.
  sim->s.opadanie_wartosc_zadana = limiter;
  // The range is stored before the value is recomputed, so setpoint_value sees the range asked for
  // rather than whatever the Sim started with.
  sim->s.vertical_range = {range.min, range.max};
  sim->s.opadanie_wartosc_zadana = setpoint_value(limiter, sim->s.vertical_range);
  sim->s.stan_auto_regulatora_wysokosci = altitude_mode;
  sim->s.stan_auto_regulatora_opadania = vertical_mode;
  return sim;
}

// Reads the limiter's range back from the vertical scroll bar, so tests check what
// vertical_speed_step did to the control itself.
Range range_of(const Sim& sim) {
  const ScrollBar& bar = sim.p.vscroll[ctl::kVerticalBar];
  return {bar.min(), bar.max()};
}

// Each case fixes the law as output = Kp*(e - previous e) + (integral + e)/Ti, with Kp 1.6 and Ti
// 13, and the new error is kept as the next step's previous error. In case four, e = -24 equals
// the previous error, so the proportional part is 0 and the output is (2 - 24)/13.
TEST(AltitudeLaw, IncrementFormWithTheWholeSumDivided) {
  struct Case {
    double setpoint, altitude, previous_error, integral;
    double output;
  };
  const Case cases[] = {
      {1100, 1000, 0, 0, 160 + 100.0 / 13},  // a 100 m step: 160 plus the integral part
      {1000, 1000, 0, 0, 0},
      {900, 1000, -100, 0, -100.0 / 13},  // a constant error: the integral part alone
      {1000, 1024, -24, 2, (2 - 24.0) / 13},
  };
  for (const Case& c : cases) {
    SimState s;
    s.wysokosc_wartosc_zadana = c.setpoint;
    s.wysokosc = c.altitude;
    s.uchyb_stary_regulatora_wysokosci = c.previous_error;
    s.wy_I_regulatora_wysokosci = c.integral;
    altitude_step(s);
    const double e = c.setpoint - c.altitude;
    EXPECT_DOUBLE_EQ(s.uchyb_regulatora_wysokosci, e);
    EXPECT_DOUBLE_EQ(s.uchyb_stary_regulatora_wysokosci, e);
    EXPECT_NEAR(s.Wy_reg_wysokosci, c.output, 1e-12) << c.setpoint << " " << c.altitude;
    EXPECT_DOUBLE_EQ(s.Kp_regulatora_wysokosci, 1.6);
    EXPECT_DOUBLE_EQ(s.Ti_regulatora_wysokosci, 13);
  }
}

// With e fixed at 24 the integral follows I = (I + 24)/13, whose fixed point is 24/12 = 2. Sixty
// ticks bring it within 1e-12, and since e never changes after the first tick the proportional
// part is 0 and the output equals the integral. The Manual altitude mode shows the law runs
// whatever the mode.
TEST(AltitudeLaw, ConstantErrorSettlesAtATwelfthAndRunsInEveryMode) {
  SimState s;
  s.stan_auto_regulatora_wysokosci = Mode::Manual;
  s.wysokosc_wartosc_zadana = 1024;
  s.wysokosc = 1000;
  for (int tick = 0; tick < 60; ++tick) altitude_step(s);
  EXPECT_NEAR(s.wy_I_regulatora_wysokosci, 2, 1e-12);
  EXPECT_NEAR(s.Wy_reg_wysokosci, 2, 1e-12);
}

// The error is limiter minus vertical speed, 3 - 1 = 2, and it is computed in every mode. Only
// Active and Auto advance the law: the integral becomes (0.4 + 2)/3 and the output adds 2.3*(2 -
// 0.5) to it. In Manual and Waiting the integral, output and previous error keep their planted
// values.
TEST(VerticalSpeedLaw, RunsOnlyWhenActiveOrInVerticalSpeedMode) {
  struct Case {
    Mode vertical_mode;
    bool runs;
  };
  const Case cases[] = {
      {Mode::Active, true}, {Mode::Auto, true}, {Mode::Manual, false}, {Mode::Waiting, false}};
  for (const Case& c : cases) {
    auto sim = limiter_sim(kFull, 3, Mode::Manual, c.vertical_mode);
    SimState& s = sim->s;
    s.Vpionowa = 1;
    s.uchyb_stary_regulatora_opadania = 0.5;
    s.wy_I_regulatora_opadania = 0.4;
    s.Wy_reg_opadania = 9;
    vertical_speed_step(*sim);
    EXPECT_DOUBLE_EQ(s.uchyb_regulatora_opadania, 2) << c.vertical_mode;
    EXPECT_DOUBLE_EQ(s.Kp_regulatora_opadania, 2.3);
    EXPECT_DOUBLE_EQ(s.Ti_regulatora_opadania, 3);
    if (c.runs) {
      EXPECT_DOUBLE_EQ(s.wy_I_regulatora_opadania, (0.4 + 2) / 3) << c.vertical_mode;
      EXPECT_DOUBLE_EQ(s.Wy_reg_opadania, (0.4 + 2) / 3 + 2.3 * 1.5) << c.vertical_mode;
      EXPECT_DOUBLE_EQ(s.uchyb_stary_regulatora_opadania, 2);
    } else {
      EXPECT_DOUBLE_EQ(s.wy_I_regulatora_opadania, 0.4) << c.vertical_mode;
      EXPECT_DOUBLE_EQ(s.Wy_reg_opadania, 9) << c.vertical_mode;
      EXPECT_DOUBLE_EQ(s.uchyb_stary_regulatora_opadania, 0.5);
    }
  }
}

// An error of 0 - (-4) = 4 gives the fixed point I = (I + 4)/3 = 2, half the error. While Manual
// the law stays frozen, so its previous error remains 4, and the first Auto step afterwards adds
// 2.3*(-3 - 4), a jump of about -16, on top of the integral step (2 - 3)/3.
TEST(VerticalSpeedLaw, ConstantErrorSettlesAtHalfAndAnIdleLawJumpsOnReturn) {
  auto sim = limiter_sim(kFull, 0, Mode::Manual, Mode::Auto);
  SimState& s = sim->s;
  s.Vpionowa = -4;
  for (int tick = 0; tick < 60; ++tick) vertical_speed_step(*sim);
  EXPECT_NEAR(s.wy_I_regulatora_opadania, 2, 1e-12);
  EXPECT_NEAR(s.Wy_reg_opadania, 2, 1e-12);
  // Idle for a while, then back with the previous error of its last active step.
  s.stan_auto_regulatora_opadania = Mode::Manual;
  s.Vpionowa = 3;
  for (int tick = 0; tick < 20; ++tick) vertical_speed_step(*sim);
  s.stan_auto_regulatora_opadania = Mode::Auto;
  vertical_speed_step(*sim);
  EXPECT_NEAR(s.Wy_reg_opadania, 2.3 * (-3 - 4) + (2 - 3) / 3.0, 1e-12);
}

// Altitude Auto, vertical Waiting. An altitude error strictly between -50 and 50, or above 50,
// selects the climb range; below -50 it selects descent; exactly ±50 leaves range and value
// untouched. A negative limiter entering climb, or a positive one entering descent, changes sign
// with its magnitude kept, and 0 stays 0.
TEST(Limiter, RangeSwitchingByTheAltitudeErrorWithTheSignFlip) {
  struct Case {
    double altitude_error;
    Range start_range;
    int start_value;
    Range range;
    int value;
  };
  const Case cases[] = {
      {0, kFull, -3, kClimb, 3},        // inside the band: climb range, -3 flips
      {100, kFull, -3, kClimb, 3},      // must climb
      {-100, kClimb, 3, kDescent, -3},  // must descend: 3 flips
      {-100, kFull, -5, kDescent, -5},  // already fits
      {100, kFull, 5, kClimb, 5},
      {49.9, kDescent, -7, kClimb, 7},
      {-50.1, kClimb, 7, kDescent, -7},
      {-100, kClimb, 0, kDescent, 0},  // limiter 0 has no sign to flip
      {100, kDescent, 0, kClimb, 0},
      {50, kFull, -3, kFull, -3},  // exactly on the band's edge: nothing changes
      {-50, kFull, 3, kFull, 3},
      {50, kDescent, -2, kDescent, -2},
  };
  for (const Case& c : cases) {
    auto sim = limiter_sim(c.start_range, c.start_value);
    sim->s.uchyb_regulatora_wysokosci = c.altitude_error;
    vertical_speed_step(*sim);
    EXPECT_EQ(range_of(*sim), c.range) << c.altitude_error << " " << c.start_value;
    EXPECT_EQ(sim->p.vscroll[ctl::kVerticalBar].value(), c.value) << c.altitude_error;
    // The switched value must reach both the scroll bar and the SimState setpoint.
    EXPECT_DOUBLE_EQ(sim->s.opadanie_wartosc_zadana, c.value) << c.altitude_error;
  }
}

// One Sim across successive ticks: each crossing flips the sign again, and -50 on the edge keeps
// the -3 left by the tick before.
TEST(Limiter, FlipsBackAndForthAsTheAltitudeErrorCrossesTheBand) {
  auto sim = limiter_sim(kFull, -3);
  SimState& s = sim->s;
  const struct {
    double error;
    int value;
  } ticks[] = {{60, 3}, {-60, -3}, {-50, -3}, {10, 3}, {-300, -3}, {300, 3}};
  for (const auto& t : ticks) {
    s.uchyb_regulatora_wysokosci = t.error;
    vertical_speed_step(*sim);
    EXPECT_DOUBLE_EQ(s.opadanie_wartosc_zadana, t.value) << t.error;
  }
}

// In Active mode the law runs in the same step as the flip. Its error -4 is the old limiter -3
// minus vertical speed 1, not 3 - 1 = 2, and that same -4 is stored as the previous error.
TEST(Limiter, ErrorOfThisStepIsTakenBeforeTheFlip) {
  auto sim = limiter_sim(kFull, -3, Mode::Auto, Mode::Active);
  sim->s.uchyb_regulatora_wysokosci = 100;
  sim->s.Vpionowa = 1;
  vertical_speed_step(*sim);
  EXPECT_DOUBLE_EQ(sim->s.opadanie_wartosc_zadana, 3);
  EXPECT_DOUBLE_EQ(sim->s.uchyb_regulatora_opadania, -4);
  EXPECT_DOUBLE_EQ(sim->s.uchyb_stary_regulatora_opadania, -4);
}

// Inside the band the limiter-signs picture gets a '+' and a '-' at fixed spots, in the picture
// design's font size, weight and colour. Every such tick draws them again without clearing, so the
// fake surface's texts pile up from 2 to 4. Outside the band a single clear empties them.
TEST(Limiter, SignsAreDrawnInsideTheBandAndClearedOutsideIt) {
  auto sim = limiter_sim(kFull, 2);
  auto& signs = drawn(*sim, ctl::kLimiterSigns);
  sim->s.uchyb_regulatora_wysokosci = 10;
  vertical_speed_step(*sim);
  ASSERT_EQ(signs.texts.size(), 2u);
  const PictureDesign& design = sim->p.picture[ctl::kLimiterSigns].design;
  EXPECT_EQ(signs.texts[0].text, "+");
  EXPECT_DOUBLE_EQ(signs.texts[0].x, 5);
  EXPECT_DOUBLE_EQ(signs.texts[0].y, -2);
  EXPECT_EQ(signs.texts[1].text, "-");
  EXPECT_DOUBLE_EQ(signs.texts[1].x, 8);
  EXPECT_DOUBLE_EQ(signs.texts[1].y, 11);
  for (const auto& t : signs.texts) {
    EXPECT_DOUBLE_EQ(t.size_pt, design.font_size);
    EXPECT_EQ(t.bold, design.bold);
    EXPECT_EQ(t.colour, design.fore);
  }
  EXPECT_EQ(signs.clears, 0);

  vertical_speed_step(*sim);  // drawn again, without a clear
  EXPECT_EQ(signs.texts.size(), 4u);
  EXPECT_EQ(signs.clears, 0);

  sim->s.uchyb_regulatora_wysokosci = 50;  // on the edge: left as it is
  vertical_speed_step(*sim);
  EXPECT_EQ(signs.texts.size(), 4u);
  EXPECT_EQ(signs.clears, 0);

  sim->s.uchyb_regulatora_wysokosci = -51;
  vertical_speed_step(*sim);
  EXPECT_EQ(signs.clears, 1);
  EXPECT_TRUE(signs.texts.empty());
}

// With altitude Manual or Forced the error does not switch the limiter. Vertical mode Auto sets
// the full range and clears the signs once, while the value stays as it was in every case.
TEST(Limiter, OutsideAltitudeHoldTheModesSetTheRangeWithoutAFlip) {
  struct Case {
    Mode altitude_mode;
    Mode vertical_mode;
    Range start;
    int value;
    Range range;
    int signs_cleared;
  };
  const Case cases[] = {
      // Altitude manual or forced: range and signs are left alone.
      {Mode::Manual, Mode::Manual, kDescent, -4, kDescent, 0},
      {Mode::Forced, Mode::Manual, kDescent, -4, kDescent, 0},
      // Vertical-speed mode: the full range, and the signs go.
      {Mode::Manual, Mode::Auto, kDescent, -3, kFull, 1},
      {Mode::Manual, Mode::Auto, kClimb, 3, kFull, 1},
      {Mode::Manual, Mode::Auto, kFull, -7, kFull, 1},
  };
  for (const Case& c : cases) {
    auto sim = limiter_sim(c.start, c.value, c.altitude_mode, c.vertical_mode);
    sim->s.uchyb_regulatora_wysokosci = 0;
    vertical_speed_step(*sim);
    const std::string name =
        std::string(text_of(c.altitude_mode)) + "/" + std::string(text_of(c.vertical_mode));
    EXPECT_EQ(range_of(*sim), c.range) << name;
    EXPECT_EQ(sim->p.vscroll[ctl::kVerticalBar].value(), c.value) << name;
    EXPECT_EQ(drawn(*sim, ctl::kLimiterSigns).clears, c.signs_cleared) << name;
    EXPECT_TRUE(drawn(*sim, ctl::kLimiterSigns).texts.empty()) << name;
  }
}

// Only under altitude Auto does the mode change. Active drops to Waiting once the absolute error
// is below 50. Waiting goes Active when the absolute error exceeds 50 and the vertical speed
// passes the limiter in its own direction (5.1 > 5, -5.1 < -5), with equality not counting.
// Exactly ±50 keeps either mode.
TEST(Elevator, VerticalModeStateMachine) {
  struct Case {
    Mode altitude_mode;
    Mode before;
    double altitude_error, climb_rate, limiter;
    Mode after;
  };
  const Case cases[] = {
      {Mode::Auto, Mode::Active, 0, 9, 5, Mode::Waiting},  // back inside the band
      {Mode::Auto, Mode::Active, -49.9, -9, -5, Mode::Waiting},
      {Mode::Auto, Mode::Waiting, 200, 4.9, 5, Mode::Waiting},  // climbing slower than the limit
      {Mode::Auto, Mode::Waiting, 200, 5, 5, Mode::Waiting},    // exactly at it
      {Mode::Auto, Mode::Waiting, 200, 5.1, 5, Mode::Active},   // past it
      {Mode::Auto, Mode::Waiting, -200, -5.1, -5, Mode::Active},
      {Mode::Auto, Mode::Waiting, -200, -4, -5, Mode::Waiting},
      {Mode::Auto, Mode::Active, 200, 0, 5, Mode::Active},   // stays until back in the band
      {Mode::Auto, Mode::Waiting, 50, 9, 5, Mode::Waiting},  // exactly 50 keeps the mode
      {Mode::Auto, Mode::Active, 50, 0, 5, Mode::Active},
      {Mode::Auto, Mode::Active, -50, 0, -5, Mode::Active},
      {Mode::Auto, Mode::Waiting, -50, -9, -5, Mode::Waiting},
      {Mode::Manual, Mode::Active, 0, 0, 5, Mode::Active},  // no state machine without hold
      {Mode::Manual, Mode::Auto, 200, 9, 5, Mode::Auto},
      {Mode::Forced, Mode::Manual, 0, 0, 5, Mode::Manual},
  };
  for (const Case& c : cases) {
    SimState s;
    s.stan_auto_regulatora_wysokosci = c.altitude_mode;
    s.stan_auto_regulatora_opadania = c.before;
    s.uchyb_regulatora_wysokosci = c.altitude_error;
    s.Vpionowa = c.climb_rate;
    s.opadanie_wartosc_zadana = c.limiter;
    s.Wy_wykonawczego = 50;
    elevator_step(s);
    EXPECT_EQ(s.stan_auto_regulatora_opadania, c.after)
        << c.altitude_mode << " " << c.before << " " << c.altitude_error << " " << c.climb_rate;
  }
}

// Auto with Waiting adds the altitude law's output; Auto with Active, or Manual with Auto, adds
// the vertical law's; Forced adds -10 whatever the vertical mode; every other pair adds 0. The
// deflection is 0.4*actuator - 20, so from 50 an increment of +3 gives 53 and 1.2.
TEST(Elevator, IncrementChosenByTheModes) {
  constexpr double kAltitudeOutput = 3;
  constexpr double kVerticalOutput = -2;
  struct Case {
    Mode altitude_mode;
    Mode vertical_mode;
    double increment;
  };
  const Case cases[] = {
      {Mode::Auto, Mode::Waiting, kAltitudeOutput},
      {Mode::Auto, Mode::Active, kVerticalOutput},
      {Mode::Manual, Mode::Auto, kVerticalOutput},
      {Mode::Manual, Mode::Waiting, 0},
      {Mode::Manual, Mode::Active, 0},
      {Mode::Manual, Mode::Manual, 0},
      {Mode::Forced, Mode::Manual, -10},
      {Mode::Forced, Mode::Auto, -10},  // the stall wins
      {Mode::Forced, Mode::Waiting, -10},
      {Mode::Auto, Mode::Manual, 0},
  };
  for (const Case& c : cases) {
    SimState s;
    s.stan_auto_regulatora_wysokosci = c.altitude_mode;
    s.stan_auto_regulatora_opadania = c.vertical_mode;
    // Outside the band, below the limit: the state machine leaves the mode as it is.
    s.uchyb_regulatora_wysokosci = 200;
    s.opadanie_wartosc_zadana = 5;
    s.Wy_reg_wysokosci = kAltitudeOutput;
    s.Wy_reg_opadania = kVerticalOutput;
    s.Wy_wykonawczego = 50;
    elevator_step(s);
    EXPECT_DOUBLE_EQ(s.Wy_wykonawczego, 50 + c.increment)
        << c.altitude_mode << " " << c.vertical_mode;
    EXPECT_DOUBLE_EQ(s.ster_wysokosci, 0.4 * (50 + c.increment) - 20);
  }
}

// Waiting turns Active in this very step (error 200, speed 6 past the limit of 5). The increment
// then taken is the vertical law's -1.5, not the altitude law's 30, giving 60 - 1.5 = 58.5.
TEST(Elevator, StateMachineAndIncrementSeeTheSameStepsMode) {
  SimState s;
  s.stan_auto_regulatora_wysokosci = Mode::Auto;
  s.stan_auto_regulatora_opadania = Mode::Waiting;
  s.uchyb_regulatora_wysokosci = 200;
  s.Vpionowa = 6;
  s.opadanie_wartosc_zadana = 5;
  s.Wy_reg_wysokosci = 30;
  s.Wy_reg_opadania = -1.5;
  s.Wy_wykonawczego = 60;
  elevator_step(s);
  EXPECT_EQ(s.stan_auto_regulatora_opadania, Mode::Active);
  EXPECT_DOUBLE_EQ(s.Wy_wykonawczego, 58.5);
}

// The actuator is clamped to 0..100 after the increment, keeping the deflection within -20..20: 98
// + 5 stops at 100, and 0.4*100 - 20 = 20.
TEST(Elevator, ActuatorIsClampedAtItsEnds) {
  struct Case {
    double actuator, increment;
    double after, elevator;
  };
  const Case cases[] = {
      {98, 5, 100, 20}, {3, -10, 0, -20}, {50, 0, 50, 0}, {100, 0.5, 100, 20}, {0, -0.1, 0, -20},
  };
  for (const Case& c : cases) {
    SimState s;
    s.stan_auto_regulatora_wysokosci = Mode::Manual;
    s.stan_auto_regulatora_opadania = Mode::Auto;
    s.Wy_reg_opadania = c.increment;
    s.Wy_wykonawczego = c.actuator;
    elevator_step(s);
    EXPECT_DOUBLE_EQ(s.Wy_wykonawczego, c.after) << c.actuator << " " << c.increment;
    EXPECT_DOUBLE_EQ(s.ster_wysokosci, c.elevator);
  }
}

// Forced subtracts 10 a tick: 40, 30, 20, 10, 0, giving deflections -4 to -20. The sixth tick's
// -10 is clamped, leaving -20.
TEST(Elevator, StallRunsTheActuatorFromFiftyToZeroInFiveTicks) {
  SimState s;
  s.stan_auto_regulatora_wysokosci = Mode::Forced;
  s.stan_auto_regulatora_opadania = Mode::Manual;
  s.Wy_wykonawczego = 50;
  const double elevators[] = {-4, -8, -12, -16, -20, -20};
  for (double elevator : elevators) {
    elevator_step(s);
    EXPECT_NEAR(s.ster_wysokosci, elevator, 1e-12);
  }
  EXPECT_DOUBLE_EQ(s.Wy_wykonawczego, 0);
}

// From equal altitudes nothing moves. The 1040 step shows the first nonzero error: 1.6*40 plus
// 40/13, since the previous error and integral were both still 0.
TEST(Elevator, SetpointStepOfAHundredMetresDrivesTheActuatorToItsStop) {
  SimState s;
  s.stan_auto_regulatora_wysokosci = Mode::Auto;
  s.stan_auto_regulatora_opadania = Mode::Waiting;
  s.wysokosc = 1000;
  s.wysokosc_wartosc_zadana = 1000;
  s.Wy_wykonawczego = 50;
  altitude_step(s);
  elevator_step(s);
  ASSERT_DOUBLE_EQ(s.Wy_wykonawczego, 50);
  s.wysokosc_wartosc_zadana = 1040;  // inside the band, so the altitude law keeps the actuator
  altitude_step(s);
  EXPECT_NEAR(s.Wy_reg_wysokosci, 1.6 * 40 + 40.0 / 13, 1e-12);
  s.wysokosc_wartosc_zadana = 1100;
  s.Wy_wykonawczego = 50;
  // The previous error and integral are zeroed so the 100 m step starts like the first AltitudeLaw
  // case, with an output of 160 + 100/13, about 167.7.
  s.uchyb_stary_regulatora_wysokosci = 0;
  s.wy_I_regulatora_wysokosci = 0;
  altitude_step(s);
  EXPECT_NEAR(s.Wy_reg_wysokosci, 160 + 100.0 / 13, 1e-12);
  s.stan_auto_regulatora_opadania = Mode::Waiting;
  s.Vpionowa = 0;
  s.opadanie_wartosc_zadana = 5;  // not yet climbing past the limit: the altitude law drives
  elevator_step(s);
  EXPECT_EQ(s.stan_auto_regulatora_opadania, Mode::Waiting);
  // An error of 100 is outside the band, but a speed of 0 is below the limit of 5, so Waiting
  // stays and the altitude law drives. 50 + 167.7 clamps to 100, giving a deflection of 20.
  EXPECT_DOUBLE_EQ(s.Wy_wykonawczego, 100);
  EXPECT_DOUBLE_EQ(s.ster_wysokosci, 20);
}

// Manual with Manual adds nothing, so the deflection stays 20, and the displayed copy closes half
// its gap each tick starting from 0: 10, 15, 17.5, 18.75.
TEST(Elevator, DisplayCopyClosesHalfTheGapEachTick) {
  SimState s;
  s.stan_auto_regulatora_wysokosci = Mode::Manual;
  s.stan_auto_regulatora_opadania = Mode::Manual;
  s.Wy_wykonawczego = 100;
  const double shown[] = {10, 15, 17.5, 18.75};
  for (double v : shown) {
    elevator_step(s);
    EXPECT_DOUBLE_EQ(s.ster_wysokosci_do_wyswietlania, v);
  }
}

}  // namespace
}  // namespace fd
