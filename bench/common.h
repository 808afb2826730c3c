#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "script/script_runner.h"

namespace fd::bench {

// One simulated hour of main ticks at 500 ms: how long a benchmark flies before it starts again,
// so the figures describe ordinary flight rather than an aircraft long out of fuel.
inline constexpr int kTicksPerHour = 7200;
inline constexpr int kFirstAutothrottleMs = 250;

// A simulation started as the window starts it, with the engines spooled by the first
// autothrottle step (due 250 ms after creation) so a tick on its own flies a powered aircraft.
inline std::unique_ptr<Sim> started_sim(SurfaceFactory surfaces = nullptr) {
  auto sim = std::make_unique<Sim>(surfaces);
  form_load(*sim);
  form_activate(*sim);
  sim->p.timers.advance(kFirstAutothrottleMs);
  return sim;
}

// Runs `step` once per iteration on a started simulation, starting afresh (untimed) every
// `steps_per_flight` steps.
template <typename Step>
void fly(benchmark::State& state, int steps_per_flight, SurfaceFactory surfaces, Step step) {
  auto sim = started_sim(surfaces);
  int steps = 0;
  for (auto _ : state) {
    step(*sim);
    if (++steps == steps_per_flight) {
      state.PauseTiming();
      sim = started_sim(surfaces);
      steps = 0;
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(sim->s.wysokosc);
}

// A long flight through the clock, marks on or off, timed without its start and its end. Twelve
// hours span several keyframes, so their cost is in the figure.
inline constexpr std::int64_t kLongFlightMs = 12LL * 3600 * 1000;
template <typename History>
void fly_long(benchmark::State& state, SurfaceFactory surfaces, bool marks) {
  for (auto _ : state) {
    state.PauseTiming();
    auto sim = started_sim(surfaces);
    auto history = marks ? std::make_unique<History>(*sim, surfaces) : nullptr;
    state.ResumeTiming();
    sim->p.timers.advance(kLongFlightMs);
    state.PauseTiming();
    benchmark::DoNotOptimize(sim->s.wysokosc);
    history.reset();
    sim.reset();
    state.ResumeTiming();
  }
}

// One simulated hour of the batch tool from a fresh start, on the given pictures (none drawn by
// default, as the headless build flies it), with its pace as a counter.
inline void fly_batch_hour(benchmark::State& state, SurfaceFactory surfaces = nullptr) {
  std::ostream discard(nullptr);
  BatchOptions options;
  options.surfaces = surfaces;
  for (auto _ : state) {
    std::istringstream script("run 3600000\n");
    benchmark::DoNotOptimize(run_script(script, discard, discard, options));
  }
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(3600, benchmark::Counter::kIsIterationInvariantRate);
}

// Keeps the console output, and each benchmark's CPU time and counters (the median with
// repetitions) to print figures from them after the run: on a shared machine the CPU time moves
// less than the wall-clock time with the load of others.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
      const std::string& name = run.run_name.function_name;
      times_[name] = run.GetAdjustedCPUTime();
      for (const auto& [counter, value] : run.counters) counters_[name + "/" + counter] = value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const { return find(times_, name); }
  double counter(const std::string& name, const std::string& counter) const {
    return find(counters_, name + "/" + counter);
  }

 private:
  template <typename Map>
  static double find(const Map& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : static_cast<double>(found->second);
  }
  std::map<std::string, double> times_;
  std::map<std::string, double> counters_;
};

}  // namespace fd::bench
