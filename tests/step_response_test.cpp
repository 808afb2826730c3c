#include "core/step_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace fd {
namespace {

using Response = std::function<double(double)>;  // the value at t seconds after the step

// Feeds a response sampled every `dt_ms` for `for_s` seconds through the meter.
StepMeter measure(
    const Response& y, double from, double to, double min_band, int dt_ms, double for_s,
    const Response& output = [](double) { return 0.0; }, double output_limit = 1e9) {
  StepMeter meter(from, to, 0, min_band);
  for (std::int64_t t = dt_ms; t <= static_cast<std::int64_t>(for_s * 1000); t += dt_ms) {
    const double s = static_cast<double>(t) / 1000;
    meter.sample(t, y(s), output(s), std::fabs(output(s)) >= output_limit);
  }
  return meter;
}

// The first time after 0 at which `f` crosses `level` going the way it first goes, by bisection
// over a fine scan: the reference the meter's straight lines are held to.
double first_crossing(const Response& f, double level, double step_s = 1e-3) {
  const bool rising = f(0) < level;
  double t = 0;
  while ((f(t + step_s) < level) == rising) t += step_s;
  double lo = t, hi = t + step_s;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    ((f(mid) < level) == rising ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The last time before `until` at which |f - target| exceeded `band`, scanned finely.
double last_outside(const Response& f, double target, double band, double until) {
  double last = 0;
  for (double t = 0; t <= until; t += 1e-4)
    if (std::fabs(f(t) - target) > band) last = t;
  return last;
}

// When a measure that settled at `settling_s` ends, sampled every `dt_s`: the hold after the
// first sample inside the band.
double ended_s(double settling_s, double dt_s) {
  return std::ceil(settling_s / dt_s) * dt_s + StepMeter::kSettledHold_ms / 1000.0;
}

// A first-order lag: every figure has a closed form. 200 m in, the band is 2 % of it.
TEST(StepMeter, FirstOrderLagGivesItsClosedFormFigures) {
  struct Case {
    double tau_s, from, to, min_band;
    double band;  // the band in force
  };
  const Case cases[] = {
      {10, 1000, 1200, 1, 4},  // 2 % of 200 m
      {10, 1200, 1000, 1, 4},  // the same step down
      {4, 0, 10, 1, 1},        // a small step: the absolute band, 10 % of it
      {25, 300, 350, 1, 1},    // 2 % of 50 is 1: either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tau_s);
    const double step = c.to - c.from;
    const Response y = [&](double t) { return c.from + step * (1 - std::exp(-t / c.tau_s)); };
    const StepMeter m = measure(y, c.from, c.to, c.min_band, 100, 20 * c.tau_s);
    const StepFigures& f = m.figures();
    EXPECT_DOUBLE_EQ(m.band(), c.band);
    EXPECT_DOUBLE_EQ(f.step, step);
    ASSERT_TRUE(f.rise_time_s);
    EXPECT_NEAR(*f.rise_time_s, c.tau_s * std::log(9.0), 0.005);
    EXPECT_EQ(f.overshoot_pct, 0);
    EXPECT_FALSE(m.peak_s());  // never past the setpoint
    ASSERT_TRUE(m.rise_started_s());
    EXPECT_NEAR(*m.rise_started_s(), c.tau_s * std::log(10.0 / 9.0), 0.005);
    ASSERT_TRUE(f.settling_time_s);
    EXPECT_NEAR(*f.settling_time_s, c.tau_s * std::log(std::fabs(step) / c.band), 0.005);
    // The measure ends at the first sample the hold after the first sample in the band.
    EXPECT_TRUE(f.settled);
    const double settling = c.tau_s * std::log(std::fabs(step) / c.band);
    EXPECT_NEAR(f.steady_state_error, c.to - y(ended_s(settling, 0.1)), 1e-9);
  }
}

// A second-order system of known damping: the overshoot has its closed form, and the rise and
// settling times are found on the closed-form response itself.
TEST(StepMeter, SecondOrderSystemGivesItsDampingsOvershoot) {
  for (const double zeta : {0.2, 0.45, 0.7}) {
    SCOPED_TRACE(zeta);
    const double wn = 0.5;  // rad/s
    const double wd = wn * std::sqrt(1 - zeta * zeta);
    const Response unit = [&](double t) {
      return 1 - std::exp(-zeta * wn * t) / std::sqrt(1 - zeta * zeta) *
                     std::sin(wd * t + std::acos(zeta));
    };
    const double from = 2, to = -3;  // a step down of 5
    const Response y = [&](double t) { return from + (to - from) * unit(t); };
    const StepMeter m = measure(y, from, to, 0.01, 50, 120);
    const StepFigures& f = m.figures();
    const double overshoot = 100 * std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta));
    EXPECT_NEAR(f.overshoot_pct, overshoot, 0.01);
    // The peak, where the chart marks the overshoot: at half the damped period, to a sample (50 ms).
    ASSERT_TRUE(m.peak_s());
    EXPECT_NEAR(*m.peak_s(), std::numbers::pi / wd, 0.05);
    EXPECT_DOUBLE_EQ(m.peak_value(), y(*m.peak_s()));
    ASSERT_TRUE(m.rise_started_s());
    EXPECT_NEAR(*m.rise_started_s(), first_crossing(unit, 0.1), 0.002);
    ASSERT_TRUE(f.rise_time_s);
    EXPECT_NEAR(*f.rise_time_s, first_crossing(unit, 0.9) - first_crossing(unit, 0.1), 0.002);
    ASSERT_TRUE(f.settling_time_s);
    EXPECT_NEAR(*f.settling_time_s, last_outside(unit, 1, 0.02, 120), 0.01);
    EXPECT_TRUE(f.settled);
    const double settling = last_outside(unit, 1, 0.02, 120);
    EXPECT_NEAR(f.steady_state_error, to - y(ended_s(settling, 0.05)), 1e-9);
  }
}

TEST(StepMeter, ItKeepsThePeakOutputAndWhetherItSaturated) {
  const Response y = [](double t) { return 1 - std::exp(-t / 5); };
  const Response output = [](double t) { return -30 * std::exp(-t / 3) + 2 * std::sin(t); };
  const StepMeter free = measure(y, 0, 1, 0.01, 100, 60, output);
  EXPECT_DOUBLE_EQ(free.figures().peak_output, output(0.1));  // the first sample: -29.x
  EXPECT_FALSE(free.figures().saturated);
  const StepMeter held = measure(y, 0, 1, 0.01, 100, 60, output, 25);
  EXPECT_TRUE(held.figures().saturated);
}

// Until a figure is reached it has no value; out of the band again, the settling time is gone.
TEST(StepMeter, FiguresNotYetReachedHaveNoValue) {
  StepMeter m(0, 100, 0, 1);
  m.sample(500, 5, 0, false);
  EXPECT_FALSE(m.figures().rise_time_s);
  EXPECT_FALSE(m.figures().settling_time_s);
  m.sample(1000, 99, 0, false);
  EXPECT_TRUE(m.figures().rise_time_s);
  EXPECT_TRUE(m.figures().settling_time_s);
  m.sample(1500, 104, 0, false);
  EXPECT_FALSE(m.figures().settling_time_s);
  EXPECT_DOUBLE_EQ(m.figures().overshoot_pct, 4);
  EXPECT_DOUBLE_EQ(m.figures().steady_state_error, -4);
  EXPECT_FALSE(m.figures().settled);
}

}  // namespace
}  // namespace fd
