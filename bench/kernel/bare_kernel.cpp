// The numeric work of a flight without the program around it: the main tick's steps over the
// state alone (`bench/floor_tick.h`) and the two autothrottle steps between ticks, as the clock
// runs them, with no clock, no panel and no script. `bench/kernel/whole_run.sh` times it beside
// the batch tool flying the same hours as a whole process.
//
// flightdeck-bench-kernel [HOURS] [--check]
// --check first flies an hour by the simulation's own clock beside the kernel and fails, naming
// what differs, unless the state agrees after every tick.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "autopilot/autothrottle.h"
#include "bench/floor_tick.h"
#include "deck/sim.h"
#include "deck/startup.h"

namespace fd::bench {
namespace {

constexpr int kTicksPerHour = 7200;
constexpr int kTickMs = 500;
constexpr int kFirstAutothrottleMs = 250;

// Started as the window starts, up to the first autothrottle step.
std::unique_ptr<Sim> started_sim() {
  auto sim = std::make_unique<Sim>();
  form_load(*sim);
  form_activate(*sim);
  sim->p.timers.advance(kFirstAutothrottleMs);
  return sim;
}

// From one autothrottle step to the one a tick later: the main tick (Timer2 before Timer7 when
// they meet) and the two autothrottle steps of its half second.
inline void kernel_tick(SimState& s) {
  floor_tick(s);
  autothrottle_step(s);
  autothrottle_step(s);
}

bool kernel_matches_clock() {
  auto sim = started_sim();
  SimState kernel = sim->s;
  for (int tick = 1; tick <= kTicksPerHour; ++tick) {
    sim->p.timers.advance(kTickMs);
    kernel_tick(kernel);
    const std::string differences = state_differences(kernel, sim->s);
    if (differences.empty()) continue;
    std::fprintf(stderr, "the kernel drifted from the clock's flight at tick %d: %s\n", tick,
                 differences.c_str());
    return false;
  }
  return true;
}

}  // namespace
}  // namespace fd::bench

int main(int argc, char** argv) {
  long hours = 100;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      if (!fd::bench::kernel_matches_clock()) return 1;
    } else {
      hours = std::strtol(argv[i], nullptr, 10);
    }
  }
  auto sim = fd::bench::started_sim();
  fd::SimState& s = sim->s;
  const long ticks = hours * fd::bench::kTicksPerHour;
  for (long tick = 0; tick < ticks; ++tick) fd::bench::kernel_tick(s);
  // Printed, so that the work cannot be left out.
  std::printf("%ld ticks: altitude %.3f m, fuel %.3f kg\n", ticks, s.wysokosc, s.zapas_paliwa);
  return 0;
}
