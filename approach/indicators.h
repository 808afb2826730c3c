#pragma once

namespace fd {

// The setpoint source indicators beside the course and altitude columns.
class SetpointSources {
 public:
  // Both setpoints back under the operator's hand ("L", grey): the altitude one first.
  virtual void mark_local() = 0;

 protected:
  ~SetpointSources() = default;
};

// How the speed window warns of the angle of attack.
enum class SpeedWindowLook { Stall, Caution, Normal };

// What the stall and touchdown step shows.
class StallIndicators {
 public:
  virtual void show_stall_warning(bool shown) = 0;
  virtual void show_speed_window(SpeedWindowLook look) = 0;
  virtual void hide_verdict() = 0;
  virtual void show_verdict(const char* verdict) = 0;

 protected:
  ~StallIndicators() = default;
};

}  // namespace fd
