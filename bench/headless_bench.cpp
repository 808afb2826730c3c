#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot/autothrottle.h"
#include "bench/common.h"
#include "bench/floor_tick.h"
#include "core/format.h"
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

// The same fifteen steps as bare arithmetic over plain numbers: what the tick would cost with no
// panel at all. Starts from the same state as the real tick and starts again with it.
void BM_MainTickFloor(benchmark::State& state) {
  const FloorState start = floor_state_of(*started_sim());
  FloorState floor = start;
  int ticks = 0;
  for (auto _ : state) {
    floor_tick(floor);
    benchmark::DoNotOptimize(floor);
    if (++ticks == kTicksPerHour) {
      floor = start;
      ticks = 0;
    }
  }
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

// The floor must stand for the real tick: one simulated hour of both from the same start must
// give the same numbers, or the figures would compare different work.
bool floor_matches_real_tick() {
  auto sim = started_sim();
  FloorState floor = floor_state_of(*sim);
  for (int tick = 0; tick < kTicksPerHour; ++tick) {
    main_tick(*sim);
    floor_tick(floor);
  }
  const std::string differences = floor_differences(floor, *sim);
  if (differences.empty()) return true;
  std::fprintf(stderr, "the floor drifted from the real tick after one hour in: %s\n",
               differences.c_str());
  return false;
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
    std::printf(
        "main tick %.0f ns, floor %.0f ns (CPU): the tick costs %.1f times its arithmetic\n", real,
        floor, real / floor);
  }
  const double off = reporter.time("BM_TwelveHoursMarksOff");
  const double on = reporter.time("BM_TwelveHoursMarksOn");
  if (off > 0 && on > 0)
    std::printf("marks on / off (CPU): %.4f, the marks cost %.2f %% of the clock's time\n",
                on / off, 100 * (on - off) / off);
  benchmark::Shutdown();
  return 0;
}
