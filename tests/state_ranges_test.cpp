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

}  // namespace
}  // namespace fd
