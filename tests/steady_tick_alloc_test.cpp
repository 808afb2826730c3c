// After the first minute of an ordinary flight the main tick and the autothrottle step allocate
// nothing: every text they write is assigned only when it changes and fits the string's own
// buffer. This binary replaces the global operator new to count what they ask of the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "autopilot/autothrottle.h"
#include "core/presets.h"
#include "deck/main_tick.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace fd {
namespace {

constexpr int kFirstMinuteMs = 60'000;
constexpr int kHalfSecondMs = 500;
constexpr int kSteadyTicks = 1200;  // ten simulated minutes

// Heap allocations made by `step` alone.
template <typename Step>
long allocations_of(Step step) {
  allocations = 0;
  counting = true;
  step();
  counting = false;
  return allocations;
}

struct Flight {
  const char* what;
  int preset;  // -1: the start-up's own state
};

TEST(SteadyTick, NoHeapWorkAfterTheFirstMinute) {
  const Flight flights[] = {
      {"start-up", -1}, {"preset 0", 0}, {"preset 4", 4}, {"preset 7", 7}, {"preset 9", 9}};
  for (const Flight& f : flights) {
    SCOPED_TRACE(f.what);
    Sim sim;
    form_load(sim);
    form_activate(sim);
    if (f.preset >= 0) apply_preset(sim, f.preset);
    sim.p.timers.advance(kFirstMinuteMs);
    long tick = 0, autothrottle = 0, timers = 0;
    for (int n = 0; n < kSteadyTicks; ++n) {
      tick += allocations_of([&] { main_tick(sim); });
      autothrottle += allocations_of([&] { autothrottle_step(sim.s); });
      timers += allocations_of([&] { sim.p.timers.advance(kHalfSecondMs); });
    }
    EXPECT_EQ(tick, 0);
    EXPECT_EQ(autothrottle, 0);
    EXPECT_EQ(timers, 0);
  }
}

// The counter itself must see an allocation, or the test above could not fail.
TEST(SteadyTick, CounterSeesTheHeap) {
  EXPECT_GT(allocations_of([] {
              auto* p = new std::string(100, 'x');
              delete p;
            }),
            0);
}

}  // namespace
}  // namespace fd
