#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"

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

}  // namespace fd::bench
