#include "core/fuel_flaps_gear.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/flight_dynamics.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"

namespace fd {
namespace {

constexpr Rgb kEndOfFlapMove{80, 170, 80};
constexpr Rgb kGearDown{0, 255, 0};
constexpr Rgb kGearUp{170, 170, 170};
// A colour no step uses, to see whether a step touched a control.
constexpr Rgb kUntouched{1, 2, 3};

struct Panelled {
  Sim sim;
  Panelled() {
    for (int n : {ctl::kFlaps0Button, ctl::kFlaps40Button}) sim.p.okno[n].fore = kUntouched;
    sim.p.etykietka[ctl::kGearIndicator].fore = kUntouched;
    sim.p.timers.set_enabled(ctl::kFlapTimer, false);
  }
  std::vector<double> flap_events(int count) {
    std::vector<double> seen;
    for (int i = 0; i < count; ++i) {
      sim.p.timers.fire(ctl::kFlapTimer);
      seen.push_back(sim.s.klapy);
    }
    return seen;
  }
  std::vector<double> gear_events(int count) {
    std::vector<double> seen;
    for (int i = 0; i < count; ++i) {
      sim.p.timers.fire(ctl::kGearTimer);
      seen.push_back(sim.s.stan_podwozia);
    }
    return seen;
  }
};

TEST(FuelBurn, FollowsTheThrustAlone) {
  struct Case {
    double thrust_kN, burn_kg;
  };
  const Case cases[] = {
      {0, 0},
      {294, 2.4521},    // both engines at full power
      {66.6, 0.5555},   // cruise at 1 km
      {-145, -1.2094},  // engines below idle give fuel back
  };
  for (const Case& c : cases) {
    for (double fuel : {13000.0, -2000.0}) {
      SimState s;
      s.zapas_paliwa = fuel;
      s.Fciagu = c.thrust_kN;
      s.V = 100;
      s.wysokosc = 5000;
      fuel_burn_step(s);
      EXPECT_NEAR(fuel - s.zapas_paliwa, c.burn_kg, 1e-4) << c.thrust_kN << " kN, " << fuel;
    }
  }
}

TEST(FuelBurn, UsesTheThrustTheFlightModelJustComputed) {
  SimState s;
  s.wysokosc = 1000;
  s.V = 350 / 3.6;
  s.zapas_paliwa = 13000;
  s.kat_natarcia = 1.564;
  s.moc_silnik_lewy_wzgledna = s.moc_silnik_prawy_wzgledna = 100;
  flight_dynamics_step(s);
  fuel_burn_step(s);
  EXPECT_NEAR(s.zapas_paliwa, 13000 - 2.4521, 1e-4);
}

TEST(FuelBurn, GoesOnPastEmpty) {
  SimState s;
  s.zapas_paliwa = 1;
  s.Fciagu = 294;
  for (int tick = 0; tick < 10; ++tick) fuel_burn_step(s);
  EXPECT_NEAR(s.zapas_paliwa, 1 - 24.521, 1e-3);
}

TEST(Flaps, RequestOnlyEnablesTheTimer) {
  Panelled t;
  request_flaps(t.sim, 40);
  EXPECT_EQ(t.sim.s.klapy_zadane, 40);
  EXPECT_EQ(t.sim.s.klapy, 0);
  EXPECT_TRUE(t.sim.p.timers.enabled(ctl::kFlapTimer));
}

TEST(Flaps, DownToFortyEndsOneEventAfterReachingIt) {
  Panelled t;
  request_flaps(t.sim, 40);
  EXPECT_EQ(t.flap_events(8), (std::vector<double>{5, 10, 15, 20, 25, 30, 35, 40}));
  EXPECT_TRUE(t.sim.p.timers.enabled(ctl::kFlapTimer));
  EXPECT_EQ(t.sim.p.okno[ctl::kFlaps40Button].fore, kUntouched);

  EXPECT_EQ(t.flap_events(1), (std::vector<double>{40}));
  EXPECT_EQ(t.sim.p.okno[ctl::kFlaps40Button].fore, kEndOfFlapMove);
  EXPECT_EQ(t.sim.p.okno[ctl::kFlaps0Button].fore, kUntouched);
  EXPECT_FALSE(t.sim.p.timers.enabled(ctl::kFlapTimer));
}

TEST(Flaps, ReversalFromTwentyFiveGoesBackToZero) {
  Panelled t;
  request_flaps(t.sim, 40);
  t.flap_events(5);
  ASSERT_EQ(t.sim.s.klapy, 25);
  request_flaps(t.sim, 0);
  EXPECT_EQ(t.flap_events(5), (std::vector<double>{20, 15, 10, 5, 0}));
  EXPECT_TRUE(t.sim.p.timers.enabled(ctl::kFlapTimer));
  EXPECT_EQ(t.sim.p.okno[ctl::kFlaps0Button].fore, kUntouched);
  EXPECT_EQ(t.flap_events(1), (std::vector<double>{0}));
  EXPECT_EQ(t.sim.p.okno[ctl::kFlaps0Button].fore, kEndOfFlapMove);
  EXPECT_EQ(t.sim.p.okno[ctl::kFlaps40Button].fore, kUntouched);
  EXPECT_FALSE(t.sim.p.timers.enabled(ctl::kFlapTimer));
}

TEST(Flaps, RequestForThePositionHeldEndsOnTheNextEvent) {
  struct Case {
    double held;
    int target;
    int button;
  };
  const Case cases[] = {{0, 0, ctl::kFlaps0Button}, {40, 40, ctl::kFlaps40Button}};
  for (const Case& c : cases) {
    Panelled t;
    t.sim.s.klapy = c.held;
    request_flaps(t.sim, c.target);
    EXPECT_EQ(t.flap_events(1), (std::vector<double>{c.held})) << c.target;
    EXPECT_EQ(t.sim.p.okno[c.button].fore, kEndOfFlapMove) << c.target;
    EXPECT_FALSE(t.sim.p.timers.enabled(ctl::kFlapTimer)) << c.target;
  }
}

TEST(Flaps, OnTheirTimerEveryHalfSecond) {
  Panelled t;
  request_flaps(t.sim, 40);
  Scheduler& timers = t.sim.p.timers;
  timers.set_handler(2, nullptr);  // leave the rest of the simulation out of it
  timers.set_handler(7, nullptr);
  timers.set_handler(8, nullptr);
  timers.advance(4000);
  EXPECT_EQ(t.sim.s.klapy, 40);
  EXPECT_TRUE(timers.enabled(ctl::kFlapTimer));
  timers.advance(500);
  EXPECT_EQ(t.sim.p.okno[ctl::kFlaps40Button].fore, kEndOfFlapMove);
  EXPECT_FALSE(timers.enabled(ctl::kFlapTimer));
}

TEST(Flaps, FirstEventAfterStartUpSettlesAtZeroAndStops) {
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.okno[ctl::kFlaps0Button].fore = kUntouched;
  Scheduler& timers = sim.p.timers;
  EXPECT_TRUE(timers.enabled(ctl::kFlapTimer));
  timers.advance(499);
  EXPECT_TRUE(timers.enabled(ctl::kFlapTimer));
  EXPECT_EQ(sim.p.okno[ctl::kFlaps0Button].fore, kUntouched);
  timers.advance(1);
  EXPECT_EQ(sim.s.klapy, 0);
  EXPECT_EQ(sim.p.okno[ctl::kFlaps0Button].fore, kEndOfFlapMove);
  EXPECT_FALSE(timers.enabled(ctl::kFlapTimer));
}

TEST(Gear, DownTakesTenEventsAndShowsGreenOnTheEleventh) {
  Panelled t;
  request_gear(t.sim, true);
  EXPECT_EQ(t.sim.s.podwozie, 1);
  EXPECT_TRUE(t.sim.p.timers.enabled(ctl::kGearTimer));
  EXPECT_EQ(t.gear_events(10), (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(t.sim.p.etykietka[ctl::kGearIndicator].fore,
            kUntouched);  // keeps its colour while moving
  EXPECT_TRUE(t.sim.p.timers.enabled(ctl::kGearTimer));
  EXPECT_EQ(t.gear_events(1), (std::vector<double>{100}));
  EXPECT_EQ(t.sim.p.etykietka[ctl::kGearIndicator].fore, kGearDown);
  EXPECT_FALSE(t.sim.p.timers.enabled(ctl::kGearTimer));
}

TEST(Gear, UpFromDownEndsGrey) {
  Panelled t;
  t.sim.s.podwozie = 1;
  t.sim.s.stan_podwozia = 100;
  request_gear(t.sim, false);
  EXPECT_EQ(t.sim.s.podwozie, 0);
  EXPECT_EQ(t.gear_events(10), (std::vector<double>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
  EXPECT_EQ(t.sim.p.etykietka[ctl::kGearIndicator].fore, kUntouched);
  EXPECT_EQ(t.gear_events(1), (std::vector<double>{0}));
  EXPECT_EQ(t.sim.p.etykietka[ctl::kGearIndicator].fore, kGearUp);
  EXPECT_FALSE(t.sim.p.timers.enabled(ctl::kGearTimer));
}

TEST(Gear, ReversalMidwayAndRequestForThePositionHeld) {
  struct Case {
    double held_percent;
    bool down;
    std::vector<double> positions;
    Rgb end_colour;
  };
  const Case cases[] = {
      {0, false, {0}, kGearUp},
      {100, true, {100}, kGearDown},
      {40, false, {30, 20, 10, 0, 0}, kGearUp},
      {40, true, {50, 60, 70, 80, 90, 100, 100}, kGearDown},
  };
  for (const Case& c : cases) {
    Panelled t;
    t.sim.s.stan_podwozia = c.held_percent;
    request_gear(t.sim, c.down);
    EXPECT_EQ(t.gear_events(static_cast<int>(c.positions.size())), c.positions)
        << c.held_percent << " " << c.down;
    EXPECT_EQ(t.sim.p.etykietka[ctl::kGearIndicator].fore, c.end_colour)
        << c.held_percent << " " << c.down;
    EXPECT_FALSE(t.sim.p.timers.enabled(ctl::kGearTimer)) << c.held_percent << " " << c.down;
  }
}

TEST(Gear, OnItsTimerEndsAfterFiveAndAHalfSeconds) {
  Panelled t;
  Scheduler& timers = t.sim.p.timers;
  for (int n : {2, 7, 8}) timers.set_handler(n, nullptr);
  request_gear(t.sim, true);
  timers.advance(5000);
  EXPECT_EQ(t.sim.s.stan_podwozia, 100);
  EXPECT_TRUE(timers.enabled(ctl::kGearTimer));
  timers.advance(500);
  EXPECT_EQ(t.sim.p.etykietka[ctl::kGearIndicator].fore, kGearDown);
  EXPECT_FALSE(timers.enabled(ctl::kGearTimer));
  timers.advance(5000);
  EXPECT_EQ(t.sim.s.stan_podwozia, 100);
}

}  // namespace
}  // namespace fd
