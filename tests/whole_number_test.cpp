/*
 * Checks to_whole_number in three ways: rounding to the nearest whole number with exact halves
 * going to the even neighbour, NaN and both infinities giving zero, and values at or beyond nine
 * quintillion clamped to plus or minus that bar.
 */
#include "core/whole_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace fd {
namespace {

TEST(WholeNumber, NearestWithHalvesToTheEvenNeighbour) {
  const struct {
    double value;
    long long whole;
  } cases[] = {
      {612.5, 612},   {613.5, 614},
      {-612.5, -612}, {-613.5, -614},
      {0.5, 0},       {1.5, 2},
      {-0.5, 0},      {2.4999, 2},
      {2.5001, 3},    {-2.6, -3},
      {7, 7},         {-0.0, 0},
      {269.99, 270},  {1e15 + 0.5, 1000000000000000},
  };
  // 1e15 + 0.5 is held exactly in a double, since the spacing of doubles there is 0.125, so the
  // half is really tested and goes to the even 1e15.
  for (const auto& c : cases) EXPECT_EQ(to_whole_number(c.value), c.whole) << c.value;
}

TEST(WholeNumber, NonFiniteGivesZero) {
  for (double v :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()})
    EXPECT_EQ(to_whole_number(v), 0) << v;
}

TEST(WholeNumber, ClampsFarBeyondAnyBar) {
  // The bar sits below the long long maximum of about 9.22e18, so 9.0e18 meets it exactly while
  // 8.0e18 passes through unchanged.
  constexpr long long kLimit = 9'000'000'000'000'000'000;
  for (double v : {9.0e18, 1.0e19, 1e300, std::numeric_limits<double>::max()})
    EXPECT_EQ(to_whole_number(v), kLimit) << v;
  for (double v : {-9.0e18, -1.0e19, -1e300, std::numeric_limits<double>::lowest()})
    EXPECT_EQ(to_whole_number(v), -kLimit) << v;
  EXPECT_EQ(to_whole_number(8.0e18), 8'000'000'000'000'000'000);
}

}  // namespace
}  // namespace fd
