#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "deck/loop_responses.h"

class QLineSeries;
class QScatterSeries;

namespace fd {

class ChartStack;

// The latest step response of each loop, marked on the Loops charts where the student reads the
// response itself: the settling band around the new setpoint (dotted), where the rise from 10 to
// 90 % ended (a triangle), the peak past the setpoint (a circle) and where the value came into
// the band to stay (a square), the latest of them named in the chart's legend with the figures
// ("altitude step: rise 8.2 s, overshoot 12.0 %, settled 31.5 s").
class ResponseMarks {
 public:
  explicit ResponseMarks(ChartStack& stack);

  // Marks each loop's latest step, if it lies within the charts' time axis, from `first_s` to
  // `last_s`; clears the marks of a loop whose step has gone off the left edge.
  void show(const LoopResponses& responses, double first_s, double last_s);

  // The legend entries on show, one a loop that stepped ("altitude step: rise 3.1 s, ...").
  QStringList labels() const;

 private:
  struct Marks {
    int chart = 0;
    bool right = false;  // the chart's second axis
    QLineSeries* band_high = nullptr;
    QLineSeries* band_low = nullptr;
    QScatterSeries* rise = nullptr;
    QScatterSeries* peak = nullptr;
    QScatterSeries* settled = nullptr;
  };
  std::vector<Marks> marks_;
};

}  // namespace fd
