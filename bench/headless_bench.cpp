#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>

#include "autopilot/autothrottle.h"
#include "batch/script_runner.h"
#include "bench/common.h"
#include "core/format.h"
#include "deck/steps.h"

namespace fd::bench {
namespace {

constexpr double kHourSimulatedS = 3600;
constexpr int kAutothrottleStepsPerHour = 14400;  // Timer7 at 250 ms

// All fifteen steps of one tick, no window: null surfaces draw nothing.
void BM_MainTickHeadless(benchmark::State& state) {
  fly(state, kTicksPerHour, nullptr, [](Sim& sim) { main_tick(sim); });
}
BENCHMARK(BM_MainTickHeadless);

void BM_AutothrottleStep(benchmark::State& state) {
  fly(state, kAutothrottleStepsPerHour, nullptr, [](Sim& sim) { autothrottle_step(sim); });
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
void BM_BatchOneHour(benchmark::State& state) {
  std::ostream discard(nullptr);
  for (auto _ : state) {
    std::istringstream script("run 3600000\n");
    benchmark::DoNotOptimize(run_script(script, discard, discard));
  }
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(kHourSimulatedS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BatchOneHour)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fd::bench
