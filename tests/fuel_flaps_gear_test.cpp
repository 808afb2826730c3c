#include "core/fuel_flaps_gear.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// The flaps and the gear move the same way: a request starts a timer, each event moves one step,
// and one event after the end is reached the mechanism's indicator shows it and the timer stops.
struct Mechanism {
  const char* name;
  int timer;
  double SimState::*position;
  double travel;  // the far end; the near end is 0
  void (*request)(Sim&, double end);
  int indicator_at_zero;  // the control that shows the move's end, by the end reached
  int indicator_at_travel;
  bool in_okno;  // the indicators are display windows, else caption labels
  Rgb shown_at_zero;
  Rgb shown_at_travel;
};

const Mechanism kFlaps{"flaps",
                       ctl::kFlapTimer,
                       &SimState::klapy,
                       40,
                       [](Sim& sim, double end) { request_flaps(sim, static_cast<int>(end)); },
                       ctl::kFlaps0Button,
                       ctl::kFlaps40Button,
                       true,
                       kEndOfFlapMove,
                       kEndOfFlapMove};
const Mechanism kGear{"gear",
                      ctl::kGearTimer,
                      &SimState::stan_podwozia,
                      100,
                      [](Sim& sim, double end) { request_gear(sim, end == 100); },
                      ctl::kGearIndicator,
                      ctl::kGearIndicator,
                      false,
                      kGearUp,
                      kGearDown};

struct Panelled {
  Sim sim;
  Panelled() {
    for (int n : {ctl::kFlaps0Button, ctl::kFlaps40Button}) sim.p.okno[n].fore = kUntouched;
    sim.p.etykietka[ctl::kGearIndicator].fore = kUntouched;
    sim.p.timers.set_enabled(ctl::kFlapTimer, false);
  }
  // The colours of the two flap buttons and the gear indicator.
  std::vector<Rgb> indicators() const {
    return {sim.p.okno[ctl::kFlaps0Button].fore, sim.p.okno[ctl::kFlaps40Button].fore,
            sim.p.etykietka[ctl::kGearIndicator].fore};
  }
  Rgb& indicator(const Mechanism& m, double end) {
    const int n = end == 0 ? m.indicator_at_zero : m.indicator_at_travel;
    return m.in_okno ? sim.p.okno[n].fore : sim.p.etykietka[n].fore;
  }
  std::vector<double> events(const Mechanism& m, int count) {
    std::vector<double> seen;
    for (int i = 0; i < count; ++i) {
      sim.p.timers.fire(m.timer);
      seen.push_back(sim.s.*m.position);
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

TEST(FlapsAndGear, RequestOnlyRecordsTheTargetAndStartsTheTimer) {
  struct Case {
    const Mechanism* what;
    double start, end;
    double SimState::*asked;
    double asked_value;
  };
  const Case cases[] = {
      {&kFlaps, 0, 40, &SimState::klapy_zadane, 40},
      {&kFlaps, 40, 0, &SimState::klapy_zadane, 0},
      {&kGear, 0, 100, &SimState::podwozie, 1},
      {&kGear, 100, 0, &SimState::podwozie, 0},
  };
  for (const Case& c : cases) {
    Panelled t;
    t.sim.s.*c.what->position = c.start;
    c.what->request(t.sim, c.end);
    EXPECT_EQ(t.sim.s.*c.asked, c.asked_value) << c.what->name << " to " << c.end;
    EXPECT_EQ(t.sim.s.*c.what->position, c.start) << c.what->name << " to " << c.end;
    EXPECT_TRUE(t.sim.p.timers.enabled(c.what->timer)) << c.what->name << " to " << c.end;
  }
}

TEST(FlapsAndGear, MoveStepByStepAndShowTheEndOneEventAfterReachingIt) {
  struct Case {
    const Mechanism* what;
    double start;
    int reversed_after;  // events under a request for the other end before `end` is asked
    double end;
    std::vector<double> positions;  // after each event; the last one shows the end
  };
  const Case cases[] = {
      {&kFlaps, 0, 0, 40, {5, 10, 15, 20, 25, 30, 35, 40, 40}},
      {&kFlaps, 0, 5, 0, {20, 15, 10, 5, 0, 0}},  // reversed at 25
      {&kFlaps, 0, 0, 0, {0}},                    // asked for the position held
      {&kFlaps, 40, 0, 40, {40}},
      {&kGear, 0, 0, 100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}},
      {&kGear, 100, 0, 0, {90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0}},
      {&kGear, 0, 0, 0, {0}},
      {&kGear, 100, 0, 100, {100}},
      {&kGear, 40, 0, 0, {30, 20, 10, 0, 0}},  // reversed midway
      {&kGear, 40, 0, 100, {50, 60, 70, 80, 90, 100, 100}},
  };
  for (const Case& c : cases) {
    const Mechanism& m = *c.what;
    const std::string name = std::string(m.name) + " from " + std::to_string(c.start) + " to " +
                             std::to_string(c.end) + " after " + std::to_string(c.reversed_after);
    Panelled t;
    t.sim.s.*m.position = c.start;
    if (c.reversed_after > 0) {
      m.request(t.sim, m.travel - c.end);
      t.events(m, c.reversed_after);
    }
    m.request(t.sim, c.end);
    const int moving = static_cast<int>(c.positions.size()) - 1;
    const std::vector<double> last(c.positions.end() - 1, c.positions.end());
    EXPECT_EQ(t.events(m, moving), std::vector<double>(c.positions.begin(), c.positions.end() - 1))
        << name;
    // While it moves, nothing shows and the timer runs on.
    EXPECT_EQ(t.indicators(), Panelled().indicators()) << name;
    EXPECT_TRUE(t.sim.p.timers.enabled(m.timer)) << name;

    EXPECT_EQ(t.events(m, 1), last) << name;
    const Rgb shown = c.end == 0 ? m.shown_at_zero : m.shown_at_travel;
    EXPECT_EQ(t.indicator(m, c.end), shown) << name;
    t.indicator(m, c.end) = kUntouched;  // and no other indicator changed
    EXPECT_EQ(t.indicators(), Panelled().indicators()) << name;
    EXPECT_FALSE(t.sim.p.timers.enabled(m.timer)) << name;
  }
}

TEST(FlapsAndGear, OnTheirTimersEveryHalfSecondAndStillOnceStopped) {
  struct Case {
    const Mechanism* what;
    double end;
    std::int64_t travel_ms;  // the events that move it all the way
  };
  const Case cases[] = {{&kFlaps, 40, 4000}, {&kGear, 100, 5000}};
  for (const Case& c : cases) {
    const Mechanism& m = *c.what;
    Panelled t;
    Scheduler& timers = t.sim.p.timers;
    // Leave the rest of the simulation out of it.
    for (int n : {ctl::kMainTickTimer, ctl::kAutothrottleTimer, ctl::kJoystickTimer}) {
      timers.set_handler(n, nullptr);
    }
    m.request(t.sim, c.end);
    timers.advance(c.travel_ms);
    EXPECT_EQ(t.sim.s.*m.position, c.end) << m.name;
    EXPECT_TRUE(timers.enabled(m.timer)) << m.name;
    EXPECT_EQ(t.indicator(m, c.end), kUntouched) << m.name;
    timers.advance(500);
    EXPECT_EQ(t.indicator(m, c.end), m.shown_at_travel) << m.name;
    EXPECT_FALSE(timers.enabled(m.timer)) << m.name;
    timers.advance(5000);
    EXPECT_EQ(t.sim.s.*m.position, c.end) << m.name;
  }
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

}  // namespace
}  // namespace fd
