/*
 * Connects the six setpoint bars to the state. Each bar reads its limits and position from a state
 * value mapped through its range, and an operator move writes the bar's position back into that
 * value.
 */
#include "deck/setpoint_bars.h"

#include "panel/model/controls.h"

namespace fd {

namespace {

ScrollBar::Position shown(double setpoint, SetpointRange range) {
  // The range's ends become the bar's limits and setpoint_value gives the position within them.
  return {range.min, range.max, setpoint_value(setpoint, range)};
}

}  // namespace

ScrollBar::Position bar_position(const SimState& s, int bar) {
  switch (bar) {
    case ctl::kCourseBar:
      return shown(s.kurs_wartosc_zadana, kCourseRange);
    case ctl::kBankLimiterBar:
      return shown(s.ogranicznik_przechylu, kBankLimiterRange);
    case ctl::kThrottleLever:
      return shown(s.throttle_lever, kThrottleRange);
    case ctl::kSpeedBar:
      return shown(s.predkosc_wartosc_zadana, kSpeedRange);
    case ctl::kVerticalBar:
      // The vertical range is read from the state, so it can differ between flights, unlike the
      // fixed ranges.
      return shown(s.opadanie_wartosc_zadana, s.vertical_range);
    case ctl::kAltitudeBar:
      return shown(s.wysokosc_wartosc_zadana, kAltitudeRange);
    // Any other bar gets a default position.
    default:
      return {};
  }
}

void operator_sets(SimState& s, int bar, int value) {
  switch (bar) {
    case ctl::kCourseBar:
      s.kurs_wartosc_zadana = value;
      break;
    case ctl::kBankLimiterBar:
      s.ogranicznik_przechylu = value;
      break;
    case ctl::kThrottleLever:
      s.throttle_lever = value;
      break;
    case ctl::kSpeedBar:
      s.predkosc_wartosc_zadana = value;
      break;
    case ctl::kVerticalBar:
      s.opadanie_wartosc_zadana = value;
      break;
    case ctl::kAltitudeBar:
      s.wysokosc_wartosc_zadana = value;
      break;
    default:
      break;
  }
}

void bind_setpoint_bars(std::array<ScrollBar, 7>& bars, SimState& s) {
  for (int n = ctl::kFirstBar; n <= ctl::kLastBar; ++n) {
    // Both closures hold the state by reference, so it must outlive the bars; n is captured by
    // value, one per bar.
    bars[n].show([&s, n] { return bar_position(s, n); });
    bars[n].hand_operator_moves_to([&s, n](int v) { operator_sets(s, n, v); });
  }
}

}  // namespace fd
