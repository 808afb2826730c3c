#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "approach/ils.h"
#include "autopilot/autothrottle.h"
#include "bench/common.h"
#include "bench/floor_tick.h"
#include "core/format.h"
#include "core/units.h"
#include "deck/main_tick.h"
#include "deck/steps.h"
#include "flights/flight_history.h"
#include "script/script_runner.h"

namespace fd::bench {
namespace {

constexpr int kAutothrottleStepsPerHour = 14400;  // Timer7 at 250 ms

// All fifteen steps of one tick, no window: null surfaces draw nothing.
void BM_MainTickHeadless(benchmark::State& state) {
  fly(state, kTicksPerHour, nullptr, [](Sim& sim) { main_tick(sim); });
}
BENCHMARK(BM_MainTickHeadless);

// The same tick without its panel (`bench/floor_tick.h`): what the tick would cost with no panel
// at all. Starts from the same state as the real tick and starts again with it.
void BM_MainTickFloor(benchmark::State& state) {
  fly(state, kTicksPerHour, nullptr, [](Sim& sim) { floor_tick(sim.s); });
}
BENCHMARK(BM_MainTickFloor);

void BM_AutothrottleStep(benchmark::State& state) {
  fly(state, kAutothrottleStepsPerHour, nullptr, [](Sim& sim) { autothrottle_step(sim.s); });
}
BENCHMARK(BM_AutothrottleStep);

// Half a second of virtual time through the scheduler: one main tick, two autothrottle steps,
// five joystick polls, as the window runs them.
void BM_HalfSecondOfTimers(benchmark::State& state) {
  fly(state, kTicksPerHour, nullptr, [](Sim& sim) { sim.p.timers.advance(500); });
}
BENCHMARK(BM_HalfSecondOfTimers);

// The one number formatter, which every display window and diagnostics row goes through.
void BM_FormatNumber(benchmark::State& state) {
  const double values[] = {350.123456, -4.75, 1000.5, 0.000123, 13000, 9.81};
  const char* patterns[] = {"0", "0.0", "#0.0", "000.0", "0.00", "###0.00"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(format_number(values[i % 6], patterns[i % 6]));
    ++i;
  }
}
BENCHMARK(BM_FormatNumber);

// The batch tool from a fresh start to one simulated hour, output discarded.
void BM_BatchOneHour(benchmark::State& state) { fly_batch_hour(state); }
BENCHMARK(BM_BatchOneHour)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twelve simulated hours of the clock, without and with the marks a rewind goes back to.
void BM_TwelveHoursMarksOff(benchmark::State& state) {
  fly_long<FlightHistory>(state, nullptr, false);
}
BENCHMARK(BM_TwelveHoursMarksOff)->Unit(benchmark::kMillisecond);
void BM_TwelveHoursMarksOn(benchmark::State& state) {
  fly_long<FlightHistory>(state, nullptr, true);
}
BENCHMARK(BM_TwelveHoursMarksOn)->Unit(benchmark::kMillisecond);

// A keyframe: the whole flight captured, as a start of the history takes it.
void BM_Keyframe(benchmark::State& state) {
  auto sim = started_sim();
  for (auto _ : state) {
    FlightHistory history(*sim, nullptr);
    benchmark::DoNotOptimize(history.bytes());
  }
}
BENCHMARK(BM_Keyframe)->Unit(benchmark::kMicrosecond);

// The floor must stand for the real tick: flown from the same start, on its own, it must hold
// the same state after every tick, or the figures would compare different work. The flights
// take the modes, the limiter and the approach through their branches.
bool floor_matches_real_tick() {
  struct Flight {
    const char* what;
    void (*setup)(Sim&);
  };
  const Flight flights[] = {
      {"an hour from the start", [](Sim&) {}},
      {"descending in vertical-speed mode",
       [](Sim& sim) {
         toggle_vertical_speed_mode(sim);
         sim.s.opadanie_wartosc_zadana = -5;
       }},
      {"an approach from inside the beam",
       [](Sim& sim) {
         SimState& s = sim.s;
         s.drogaX = 200 - s.xp;
         s.drogaY = s.yp - (kCentreLineY_px + 1);  // a pixel off the centre line
         s.wysokosc = glide_slope_altitude(200);
         s.kurs = s.kurs_wartosc_zadana = 270;
         s.predkosc_wartosc_zadana = 250;
         toggle_ils_approach(sim);
       }},
  };
  for (const Flight& flight : flights) {
    auto sim = started_sim();
    flight.setup(*sim);
    SimState floor = sim->s;
    for (int tick = 1; tick <= kTicksPerHour; ++tick) {
      main_tick(*sim);
      floor_tick(floor);
      const std::string differences = state_differences(floor, sim->s);
      if (differences.empty()) continue;
      std::fprintf(stderr, "the floor drifted from the real tick, %s, at tick %d: %s\n",
                   flight.what, tick, differences.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace fd::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!fd::bench::floor_matches_real_tick()) return 1;
  fd::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double real = reporter.time("BM_MainTickHeadless");
  const double floor = reporter.time("BM_MainTickFloor");
  if (real > 0 && floor > 0) {
    std::printf("main tick %.0f ns, floor %.0f ns (CPU): the tick costs %.1f times its floor\n",
                real, floor, real / floor);
  }
  const double off = reporter.time("BM_TwelveHoursMarksOff");
  const double on = reporter.time("BM_TwelveHoursMarksOn");
  if (off > 0 && on > 0)
    std::printf("marks on / off (CPU): %.4f, the marks cost %.2f %% of the clock's time\n",
                on / off, 100 * (on - off) / off);
  benchmark::Shutdown();
  return 0;
}
