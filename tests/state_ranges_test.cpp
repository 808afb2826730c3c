// Keeping the state within its ranges: every number ends as clamping it to its own range leaves
// it, whatever it was (far out, infinite, not a number), and a state within its ranges is left
// exactly as it was.
#include "core/state_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "autopilot/autothrottle.h"
#include "core/state_fields.h"

namespace fd {
namespace {

std::vector<double SimState::*> numbers() {
  std::vector<double SimState::*> all;
  for (const StateField& f : state_fields())
    if (const auto m = f.number()) all.push_back(m);
  return all;
}

// The same as the number clamped to its field's range, bit for bit (a NaN stays a NaN).
void expect_kept(const SimState& before, const SimState& after) {
  for (const StateField& f : state_fields()) {
    const auto m = f.number();
    if (!m) continue;
    const ValueRange r = state_range(f.name);
    const double v = before.*m;
    const double kept = std::isnan(v) ? v : std::clamp(v, r.low, r.high);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(after.*m), std::bit_cast<std::uint64_t>(kept))
        << f.name << " was " << v;
  }
}

TEST(StateRanges, EveryNumberEndsWithinItsRange) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::vector<double> far = {1e300, -1e300, kInf, -kInf, std::nan(""), 2e15, -2e15,
                                   -0.5,  41,     1e15, -1e15, 0.5,          150,  -1e-300};
  const std::vector<double SimState::*> all = numbers();
  ASSERT_GT(all.size(), 50u);
  std::mt19937 pick(7);
  // One far value in one number at a time, and many at once.
  for (std::size_t i = 0; i < all.size(); ++i)
    for (const double v : far) {
      SimState s;
      s.*all[i] = v;
      const SimState before = s;
      keep_in_state_ranges(s);
      expect_kept(before, s);
    }
  for (int round = 0; round < 50; ++round) {
    SimState s;
    for (const auto m : all) s.*m = far[pick() % far.size()];
    const SimState before = s;
    keep_in_state_ranges(s);
    expect_kept(before, s);
  }
}

TEST(StateRanges, AStateWithinItsRangesIsLeftAsItWas) {
  SimState s;
  std::mt19937 pick(11);
  std::uniform_real_distribution<double> within(0, 40);  // inside every field's range
  for (const auto m : numbers()) s.*m = within(pick) + 1;
  const SimState before = s;
  keep_in_state_ranges(s);
  for (const auto m : numbers()) EXPECT_EQ(s.*m, before.*m);
}

// After the autothrottle the clock keeps only the numbers it writes within their ranges: from
// states of every kind (engaged or not, on the approach or not, engines failed, the student's
// gains), any number the step changes must be on that list, and each listed one has the wide
// range.
TEST(StateRanges, TheAutothrottleWritesOnlyTheNumbersItLists) {
  const auto listed = [](double SimState::*m) {
    return std::find(kAutothrottleNumbers.begin(), kAutothrottleNumbers.end(), m) !=
           kAutothrottleNumbers.end();
  };
  for (const StateField& f : state_fields())
    if (const auto m = f.number(); m && listed(m)) {
      const ValueRange r = state_range(f.name);
      EXPECT_EQ(r.low, -kMaxStateMagnitude) << f.name;
      EXPECT_EQ(r.high, kMaxStateMagnitude) << f.name;
    }
  std::mt19937 pick(3);
  std::uniform_real_distribution<double> number(-500, 1500);
  for (int round = 0; round < 400; ++round) {
    SimState s;
    for (const auto m : numbers()) s.*m = number(pick);
    s.Ti_regulatora_predkosci = 1 + round % 20;
    s.stan_auto_reg_prekosci = round % 2 ? Mode::Auto : Mode::Manual;
    s.stan_auto_reg_ILS_wysokosci = round % 3 ? Mode::Manual : Mode::Auto;
    s.conditions.failures.engine_left = round % 5 == 0;
    s.conditions.failures.fuel_exhaustion = round % 7 == 0;
    s.conditions.failures.starved = round % 14 == 0;
    if (round % 4 == 0)
      for (std::size_t g = 0; g < s.tuning.value.size(); ++g)
        s.tuning.value[g] = gain_slots()[g].lowest + 0.5;
    const SimState before = s;
    autothrottle_step(s);
    for (const StateField& f : state_fields()) {
      const auto m = f.number();
      if (!m || listed(m)) continue;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(s.*m), std::bit_cast<std::uint64_t>(before.*m))
          << f.name << " changed by the autothrottle, not on its list";
    }
  }
}

}  // namespace
}  // namespace fd
