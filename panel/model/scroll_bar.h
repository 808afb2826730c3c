#pragma once

#include <functional>

#include "panel/model/label.h"
#include "panel/model/sole_handler.h"

namespace fd {

// A vertical scroll bar with the classic semantics: Min is the value at the top end and may be
// larger than Max at the bottom end; the value is a 16-bit whole number. The bar keeps no value
// of its own: it shows what its owner gives it (the simulation binds every bar to the state),
// and hands the operator's moves to its owner.
class ScrollBar {
 public:
  struct Position {
    int min = 0;
    int max = 0;
    int value = 0;
  };

  ScrollBar() = default;
  ScrollBar(Placement place, int large_step) : place_(place), large_step_(large_step) {}

  // What the bar shows from now on.
  void show(std::function<Position()> source) { source_ = std::move(source); }
  Position position() const { return source_ ? source_() : Position{}; }
  int value() const { return position().value; }
  int min() const { return position().min; }
  int max() const { return position().max; }
  int small_step() const { return 1; }
  int large_step() const { return large_step_; }
  const Placement& place() const { return place_; }

  // The lower and upper ends of the range, whichever of Min and Max they are.
  int low() const;
  int high() const;
  bool in_range(long long v) const { return v >= low() && v <= high(); }

  // Who takes the operator's moves: the bar's one owner, given once.
  void hand_operator_moves_to(std::function<void(int)> owner) { on_move_.set(std::move(owner)); }
  // The operator moves the bar to `v`, which lies within its range.
  void operator_move(int v) const { on_move_(v); }

  // A saved flight puts back the bar's large step.
  void set_large_step(int v) { large_step_ = v; }

 private:
  Placement place_;
  int large_step_ = 1;
  std::function<Position()> source_;
  SoleHandler<int> on_move_;
};

}  // namespace fd
