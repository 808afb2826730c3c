#include "core/setpoints.h"

#include <gtest/gtest.h>

#include "deck/setpoint_bars.h"
#include "deck/sim.h"
#include "panel/model/controls.h"

namespace fd {
namespace {

TEST(Setpoints, TheRuleMakesAWholeNumberWithinTheRange) {
  const struct {
    double value;
    SetpointRange range;
    int expected;
  } cases[] = {
      {612.5, kAltitudeRange, 612},  // an exact half goes to the even neighbour
      {613.5, kAltitudeRange, 614},
      {269.99, kCourseRange, 270},
      {-1.2, kCourseRange, 0},  // below the range: its nearest end
      {400, kCourseRange, 360},
      {-6.6, kLimiterClimbAndBand, 0},  // min above max is a range all the same
      {6.6, kLimiterDescent, 0},
      {-6.6, kVerticalFull, -7},
      {1e12, kAltitudeRange, 9000},  // 16 bits first, then the range
      {-1e12, kAltitudeRange, -5},
      {1e12, {32767, -32768}, 32767},
  };
  for (const auto& c : cases)
    EXPECT_EQ(setpoint_value(c.value, c.range), c.expected)
        << c.value << " in " << c.range.min << ".." << c.range.max;
}

// The bars keep nothing of their own: each shows its setpoint's whole value and range, and the
// operator's move on it lands in the state.
TEST(Setpoints, TheBarsShowTheStateAndCarryTheOperatorsMoves) {
  Sim sim;
  SimState& s = sim.s;
  s.kurs_wartosc_zadana = 90.4;
  s.throttle_lever = 37;
  s.vertical_range = kLimiterDescent;
  s.opadanie_wartosc_zadana = -3;
  const struct {
    int bar;
    ScrollBar::Position shown;
  } shown[] = {
      {ctl::kCourseBar, {360, 0, 90}},
      {ctl::kThrottleLever, {100, 0, 37}},
      {ctl::kVerticalBar, {0, -7, -3}},
      {ctl::kSpeedBar, {870, 40, 40}},  // 0 in the state shows as the range's nearest end
  };
  for (const auto& c : shown) {
    const ScrollBar& bar = sim.p.vscroll[c.bar];
    EXPECT_EQ(bar.min(), c.shown.min) << c.bar;
    EXPECT_EQ(bar.max(), c.shown.max) << c.bar;
    EXPECT_EQ(bar.value(), c.shown.value) << c.bar;
  }
  const struct {
    int bar;
    int value;
    double SimState::*setpoint;
  } moves[] = {
      {ctl::kCourseBar, 45, &SimState::kurs_wartosc_zadana},
      {ctl::kBankLimiterBar, 12, &SimState::ogranicznik_przechylu},
      {ctl::kSpeedBar, 420, &SimState::predkosc_wartosc_zadana},
      {ctl::kVerticalBar, -6, &SimState::opadanie_wartosc_zadana},
      {ctl::kAltitudeBar, 2500, &SimState::wysokosc_wartosc_zadana},
  };
  for (const auto& m : moves) {
    sim.p.vscroll[m.bar].operator_move(m.value);
    EXPECT_EQ(s.*m.setpoint, m.value) << m.bar;
    EXPECT_EQ(sim.p.vscroll[m.bar].value(), m.value) << m.bar;
  }
  sim.p.vscroll[ctl::kThrottleLever].operator_move(80);
  EXPECT_EQ(s.throttle_lever, 80);
}

}  // namespace
}  // namespace fd
