#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/step_response.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

struct Row {
  std::int64_t time_ms;
  double altitude, setpoint, elevator, actuator;
};

std::vector<Row> recorded_step() {
  std::ifstream in(std::string(FD_SOURCE_DIR) + "/tests/step_responses/altitude_step.csv");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("time")) continue;
    std::istringstream fields(line);
    Row r{};
    char comma = 0;
    fields >> r.time_ms >> comma >> r.altitude >> comma >> r.setpoint >> comma >> r.elevator >>
        comma >> r.actuator;
    rows.push_back(r);
  }
  return rows;
}

// The figures read off the recorded trace by hand: the step of 39.996 m (1000.004 m to 1040 m)
// starts at the 10.0 s sample. 10 % (1004.004 m) is crossed between 10.5 s (1000.006) and 11.0 s
// (1006.710), 0.596 of the way: 10.798 s; 90 % (1036.000 m) between 12.0 s (1030.896) and
// 12.5 s (1042.488), 0.440 of the way: 12.220 s; the rise time is 1.422 s. The highest sample,
// 1051.938 m at 13.5 s, is 11.938 m past the setpoint: 29.85 %. The band is 1 m (2 % of the step
// would be 0.8 m): the last sample below it is 1038.926 m at 35.0 s, the next 1039.116 m, so the
// altitude came into it 0.392 of the way, at 35.196 s: 25.196 s after the step. The measure ends
// 20 s after the 35.5 s sample, at 55.5 s, at 1039.929 m: 0.071 m short. The elevator went to
// its stop (actuator 100, 20°) at the first tick.
TEST(RecordedAltitudeStep, GivesTheFiguresMeasuredByHand) {
  const std::vector<Row> rows = recorded_step();
  ASSERT_GT(rows.size(), 100u);
  StepMeter meter(rows[0].altitude, rows[1].setpoint, rows[0].time_ms, 1);
  for (std::size_t i = 1; i < rows.size(); ++i)
    meter.sample(rows[i].time_ms, rows[i].altitude, rows[i].elevator,
                 rows[i].actuator <= 0 || rows[i].actuator >= 100);
  const StepFigures& f = meter.figures();
  EXPECT_NEAR(f.step, 39.996, 0.001);
  ASSERT_TRUE(f.rise_time_s);
  EXPECT_NEAR(*f.rise_time_s, 1.422, 0.001);
  EXPECT_NEAR(f.overshoot_pct, 29.85, 0.01);
  ASSERT_TRUE(f.settling_time_s);
  EXPECT_NEAR(*f.settling_time_s, 25.196, 0.001);
  EXPECT_NEAR(f.steady_state_error, 0.071, 0.001);
  EXPECT_EQ(f.peak_output, 20);
  EXPECT_TRUE(f.saturated);
  EXPECT_TRUE(f.settled);
}

// The simulation measures the same step as it flies it, with the same figures.
TEST(RecordedAltitudeStep, TheFlightMeasuresItAsItFlies) {
  const testing::Outcome o = testing::run(
      "run 10000\nscroll VScroll6 1040\nrun 50000\nprint response_altitude_rise_time "
      "response_altitude_overshoot response_altitude_settling_time "
      "response_altitude_steady_state_error response_altitude_peak_output "
      "response_altitude_saturated response_altitude_settled\n");
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<Row> rows = recorded_step();
  StepMeter meter(rows[0].altitude, rows[1].setpoint, rows[0].time_ms, 1);
  for (std::size_t i = 1; i < rows.size(); ++i)
    meter.sample(rows[i].time_ms, rows[i].altitude, rows[i].elevator,
                 rows[i].actuator <= 0 || rows[i].actuator >= 100);
  const StepFigures& f = meter.figures();
  const auto text = [](double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
  };
  const std::vector<std::string> lines = testing::lines_of(o.out);
  ASSERT_EQ(lines.size(), 7u) << o.out;
  EXPECT_NEAR(std::stod(lines[0].substr(lines[0].find('=') + 1)), *f.rise_time_s, 1e-9);
  EXPECT_NEAR(std::stod(lines[1].substr(lines[1].find('=') + 1)), f.overshoot_pct, 1e-9);
  EXPECT_NEAR(std::stod(lines[2].substr(lines[2].find('=') + 1)), *f.settling_time_s, 1e-9);
  EXPECT_NEAR(std::stod(lines[3].substr(lines[3].find('=') + 1)), f.steady_state_error, 1e-9);
  EXPECT_EQ(lines[4], "response_altitude_peak_output=" + text(f.peak_output));
  EXPECT_EQ(lines[5], "response_altitude_saturated=true");
  EXPECT_EQ(lines[6], "response_altitude_settled=true");
}

}  // namespace
}  // namespace fd
