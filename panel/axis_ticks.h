#pragma once

namespace fd {

// An axis with its ticks at round values: from `low` to `high`, a tick at `first` and every
// `step` after it, each a multiple of the step, labelled with `decimals` digits after the point.
struct AxisTicks {
  double low = 0;
  double high = 1;
  double first = 0;
  double step = 1;
  int decimals = 0;
};

// A value axis for data from `lo` to `hi`: a little room above and below, ends on multiples of
// a round step (1, 2, 2.5 or 5 times a power of ten) with at most `most_steps` steps between
// them. Data that never goes below zero gets no axis below zero, and none above zero when it
// never goes above it. Data that spans less than a unit (or a hundredth of its size, when that
// is more) gets an axis that wide around it; no data gives 0 to 1.
AxisTicks value_axis(double lo, double hi, int most_steps = 6);

// The axis of an angle of the compass: 0 to 360, ticks every 90 (every 180 when there is room
// for fewer than four steps).
AxisTicks compass_axis(int most_steps = 6);

// A round step for `span`: 1, 2, 2.5 or 5 times a power of ten, the least that takes at most
// `most_steps` steps. Value axes and the bands of a map's legend alike.
double round_step(double span, int most_steps);

// A time axis in seconds over exactly `lo` to `hi`, its ticks at round times (1, 2, 5, 10,
// 15 or 30 s, 1, 2, 5, 10, 15 or 30 min, 1, 2, 6 or 12 h, then days), at most eight of them.
AxisTicks time_axis(double lo, double hi);

}  // namespace fd
