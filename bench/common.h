#pragma once

#include <memory>

#include "core/sim.h"
#include "core/startup.h"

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

}  // namespace fd::bench
