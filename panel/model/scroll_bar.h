#pragma once

#include <functional>

#include "panel/model/label.h"

namespace fd {

// A vertical scroll bar with the classic semantics: Min is the value at the top end and may be
// larger than Max at the bottom end; the value is a 16-bit whole number; the change event runs
// synchronously whenever the value becomes different, whoever changes it, and never when the
// value is set to what it already holds.
class ScrollBar {
 public:
  ScrollBar() = default;
  ScrollBar(Placement place, int min, int max, int large_step, int value);

  int value() const { return value_; }
  int min() const { return min_; }
  int max() const { return max_; }
  int small_step() const { return 1; }
  int large_step() const { return large_step_; }
  const Placement& place() const { return place_; }

  // The lower and upper ends of the range, whichever of Min and Max they are.
  int low() const { return min_ < max_ ? min_ : max_; }
  int high() const { return min_ < max_ ? max_ : min_; }
  bool in_range(long long v) const { return v >= low() && v <= high(); }

  // Sets the value; one outside the range is brought to the nearest end. Raises the change
  // event when the value becomes different.
  void set_value(long long v);
  // Changing an end may push the value to the nearest end of the new range: that is a change.
  void set_min(int v);
  void set_max(int v);

  // Puts back a saved state as it was: the value is brought into the range but raises no change
  // event, since the variables it feeds are restored with it.
  void restore(int min, int max, int large_step, int value);

  void on_change(std::function<void(int)> handler) { on_change_ = std::move(handler); }

 private:
  void move_into_range();
  void assign(int v);

  Placement place_;
  int min_ = 0;
  int max_ = 32767;
  int large_step_ = 1;
  int value_ = 0;
  std::function<void(int)> on_change_;
};

}  // namespace fd
