#pragma once

namespace fd {

// An axis with its ticks at round values: from `low` to `high`, a tick at every multiple of
// `step` between them, labelled with `decimals` digits after the point.
struct AxisTicks {
  double low = 0;
  double high = 1;
  double step = 1;
  int decimals = 0;
};

// A value axis for data from `lo` to `hi`: a little room above and below, ends on multiples of
// a round step (1, 2, 2.5 or 5 times a power of ten) with at most six steps between them. Data
// that never goes below zero gets no axis below zero, and none above zero when it never goes
// above it. A flat line gets an axis around it; no data gives 0 to 1.
AxisTicks value_axis(double lo, double hi);

// A time axis in seconds over exactly `lo` to `hi`, its ticks at round times (1, 2, 5, 10,
// 15 or 30 s, 1, 2, 5, 10, 15 or 30 min, 1, 2, 6 or 12 h, then days), at most eight of them.
AxisTicks time_axis(double lo, double hi);

}  // namespace fd
