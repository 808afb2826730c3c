/*
 * Tests that ScrollBar reports a change only when its value really differs, treats a min above its
 * max as a range, and clamps values first to 16 bits and then to the range, with a forced move
 * reported as a change.
 */
#include "panel/model/scroll_bar.h"

#include <gtest/gtest.h>

#include <vector>

namespace fd {
namespace {

struct Watched {
  ScrollBar bar;
  std::vector<int> changes;
  Watched(int min, int max, int value) : bar({}, min, max, 1, value) {
    // Every value the bar reports is logged, so tests compare the whole sequence of events.
    bar.on_change([this](int v) { changes.push_back(v); });
  }
};

TEST(ScrollBar, ChangeEventOnlyWhenValueBecomesDifferent) {
  Watched w(360, 0, 360);
  w.bar.set_value(180);
  w.bar.set_value(180);
  w.bar.set_value(181);
  EXPECT_EQ(w.changes, (std::vector<int>{180, 181}));
}

TEST(ScrollBar, MinAboveMaxIsARange) {
  Watched w(7, -7, 0);
  EXPECT_EQ(w.bar.low(), -7);
  EXPECT_EQ(w.bar.high(), 7);
  EXPECT_TRUE(w.bar.in_range(-7));
  EXPECT_FALSE(w.bar.in_range(8));
}

TEST(ScrollBar, NarrowingTheRangeMovesTheValueToTheNearestEndAsAChange) {
  struct Case {
    int value, new_max, new_min, expected;
    std::vector<int> changes;
  };
  const Case cases[] = {
      {-3, 0, 7, 0, {0}},   // climb range: -3 moves up to 0
      {3, -7, 0, 0, {0}},   // descent range: Max first keeps 3, then Min 0 pushes it to 0
      {5, 0, 7, 5, {}},     // already inside
      {-5, -7, 7, -5, {}},  // full range
  };
  for (const Case& c : cases) {
    Watched w(7, -7, c.value);
    // Max is set before min, so a value can be pushed twice.
    w.bar.set_max(c.new_max);
    w.bar.set_min(c.new_min);
    EXPECT_EQ(w.bar.value(), c.expected) << c.value;
    EXPECT_EQ(w.changes, c.changes) << c.value;
  }
}

TEST(ScrollBar, ValuesStaySixteenBitAndInRange) {
  // Min 9000 and max -5 make the range -5..9000, so 100000 lands on 9000.
  Watched w(9000, -5, 360);
  w.bar.set_value(100000);
  EXPECT_EQ(w.bar.value(), 9000);
  w.bar.set_value(-100000);
  EXPECT_EQ(w.bar.value(), -5);
  // The ends themselves are clamped to 16 bits, to 32767 and -32768.
  ScrollBar wide({}, 100000, -100000, 1, 0);
  EXPECT_EQ(wide.min(), 32767);
  EXPECT_EQ(wide.max(), -32768);
}

}  // namespace
}  // namespace fd
