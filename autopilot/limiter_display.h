#pragma once

namespace fd {

// The climb/descent limiter as the vertical steps drive it: the "+" and "-" signs beside its
// bar, and the bar's range. Changing the range may push the bar's value to its nearest end,
// which runs the bar's change path like any move.
class LimiterDisplay {
 public:
  virtual void show_signs() = 0;
  virtual void clear_signs() = 0;
  // Sets the bottom end first, then the top end.
  virtual void set_range(int top, int bottom) = 0;

 protected:
  ~LimiterDisplay() = default;
};

}  // namespace fd
