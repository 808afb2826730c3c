#include "bench/floor_tick.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "approach/ils.h"
#include "autopilot/autothrottle.h"
#include "autopilot/modes.h"
#include "core/presets.h"
#include "deck/main_tick.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "panel/model/controls.h"

namespace fd::bench {
namespace {

constexpr int kTicks = 3600;  // half a simulated hour

struct Flight {
  const char* what;
  std::function<void(Sim&)> setup;
};

// Flights that take the modes, the limiter bar and the approach through their branches.
const Flight kFlights[] = {
    {"preset 4 as started", [](Sim&) {}},
    {"preset 0, high and heavy", [](Sim& sim) { apply_preset(sim, 0); }},
    {"preset 6, fast", [](Sim& sim) { apply_preset(sim, 6); }},
    {"preset 9, the dive", [](Sim& sim) { apply_preset(sim, 9); }},
    {"climbing to 3000 m", [](Sim& sim) { sim.s.wysokosc_wartosc_zadana = 3000; }},
    {"descending to 200 m", [](Sim& sim) { sim.s.wysokosc_wartosc_zadana = 200; }},
    {"vertical speed mode",
     [](Sim& sim) {
       toggle_vertical_speed_mode(sim);
       sim.s.opadanie_wartosc_zadana = -5;
     }},
    {"heading hold off", [](Sim& sim) { toggle_course_mode(sim); }},
    {"turning to 90", [](Sim& sim) { sim.s.kurs_wartosc_zadana = 90; }},
    {"an approach from inside the beam",
     [](Sim& sim) {
       SimState& s = sim.s;
       s.drogaX = 200 - s.xp;
       s.drogaY = s.yp - 252;
       s.wysokosc = glide_slope_altitude(200);
       s.kurs = 270;
       sim.s.kurs_wartosc_zadana = 270;
       sim.s.predkosc_wartosc_zadana = 250;
       toggle_ils_approach(sim);
     }},
};

std::unique_ptr<Sim> started(const Flight& flight) {
  auto sim = std::make_unique<Sim>();
  form_load(*sim);
  form_activate(*sim);
  sim->p.timers.advance(250);
  flight.setup(*sim);
  return sim;
}

// The floor flies on its own from the same start, and after every tick holds the same numbers.
TEST(FloorTick, FliesTheSameFlightAsTheRealTick) {
  for (const Flight& flight : kFlights) {
    auto sim = started(flight);
    FloorState floor = floor_state_of(*sim);
    for (int tick = 1; tick <= kTicks; ++tick) {
      main_tick(*sim);
      floor_tick(floor);
      const std::string differences = floor_differences(floor, *sim);
      ASSERT_EQ(differences, "") << flight.what << ", tick " << tick;
    }
  }
}

// With the autothrottle moving the engines between ticks, each tick still agrees.
TEST(FloorTick, AgreesTickByTickWithTheAutothrottleRunning) {
  for (const Flight& flight : kFlights) {
    auto sim = started(flight);
    for (int tick = 1; tick <= kTicks; ++tick) {
      FloorState floor = floor_state_of(*sim);
      main_tick(*sim);
      floor_tick(floor);
      ASSERT_EQ(floor_differences(floor, *sim), "") << flight.what << ", tick " << tick;
      autothrottle_step(sim->s);
      autothrottle_step(sim->s);
    }
  }
}

// The comparison sees a difference in a number, a mode and a bar.
TEST(FloorTick, ComparisonNamesWhatDiffers) {
  auto sim = started(kFlights[0]);
  FloorState floor = floor_state_of(*sim);
  EXPECT_EQ(floor_differences(floor, *sim), "");
  floor.V += 1e-9;
  floor.course_mode = Mode::Manual;
  floor.limiter_bar.value += 1;
  EXPECT_EQ(floor_differences(floor, *sim), "V, stan_auto_reg_kursu, VScroll5");
}

}  // namespace
}  // namespace fd::bench
