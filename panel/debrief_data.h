#pragma once

#include <string>
#include <vector>

namespace fd {

// What a debrief picture shows of one flight: the track and the profile sampled on the clock,
// the moments that mattered, and each graded check of the lesson so far.
struct DebriefSample {
  double time_s = 0;
  double map_x = 0;  // map pixels, y growing downward
  double map_y = 0;
  double altitude_m = 0;
  double speed_kmh = 0;
  double sink_ms = 0;  // positive going down
};

struct DebriefMoment {
  double time_s = 0;
  std::string what;  // "gear down", "300 m gate"
  double map_x = 0;
  double map_y = 0;
  double altitude_m = 0;
};

struct DebriefCheck {
  bool passed = false;
  std::string text;  // the condition as written
};

struct DebriefData {
  std::vector<DebriefSample> samples;
  std::vector<DebriefMoment> moments;
  std::vector<DebriefCheck> checks;
};

}  // namespace fd
