#include "panel/model/scroll_bar.h"

#include <algorithm>

namespace fd {

namespace {
constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;

int to_int16(long long v) {
  return static_cast<int>(std::clamp<long long>(v, kInt16Min, kInt16Max));
}
}  // namespace

ScrollBar::ScrollBar(Placement place, int min, int max, int large_step, int value)
    : place_(place), min_(to_int16(min)), max_(to_int16(max)), large_step_(large_step) {
  value_ = std::clamp(to_int16(value), low(), high());
}

void ScrollBar::set_value(long long v) { assign(std::clamp(to_int16(v), low(), high())); }

void ScrollBar::set_min(int v) {
  min_ = to_int16(v);
  move_into_range();
}

void ScrollBar::set_max(int v) {
  max_ = to_int16(v);
  move_into_range();
}

void ScrollBar::restore(int min, int max, int large_step, int value) {
  min_ = to_int16(min);
  max_ = to_int16(max);
  large_step_ = large_step;
  value_ = std::clamp(to_int16(value), low(), high());
}

void ScrollBar::move_into_range() { assign(std::clamp(value_, low(), high())); }

void ScrollBar::assign(int v) {
  if (v == value_) return;
  value_ = v;
  if (on_change_) on_change_(value_);
}

}  // namespace fd
