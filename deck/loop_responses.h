#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sim_state.h"
#include "core/step_response.h"
#include "deck/values.h"

namespace fd {

// The loops whose setpoint can step, each measured when it does (core/step_response.h). The
// trim's setpoint is fixed (no excess lift), so it has no step to answer.
struct ResponseLoop {
  std::string_view name;  // as `response` and the names take it
  std::string_view unit;  // of the setpoint and the value
  std::string_view output_unit;
  // The settling band for a step so small that 2 % of it is finer than the loop can hold.
  double min_band = 0;
};
std::span<const ResponseLoop> response_loops();
std::optional<std::size_t> find_response_loop(std::string_view name);

// Watches every loop's setpoint after each main tick and measures the response to its latest
// step, until it settles or the next step. Nothing in the flight reads it.
class LoopResponses {
 public:
  void after_tick(const SimState& s, std::int64_t now_ms);
  // A flight opened or started again: no step yet, the setpoints as they stand now the ones a
  // step is taken from, so that a step before the first tick is measured too.
  void reset() { *this = {}; }
  void watch_from(const SimState& s, std::int64_t now_ms);
  // The latest step's measure, or null before any.
  const StepMeter* latest(std::size_t loop) const;

 private:
  struct Watch {
    std::optional<double> setpoint;
    double value = 0;
    std::int64_t at_ms = 0;
    std::optional<StepMeter> meter;
  };
  std::array<Watch, 4> watch_;
};

// The figures as scripts read them: `response_altitude_overshoot`, empty before a step (and
// the rise and settling times until they are reached).
struct ResponseFigure {
  std::string_view name;  // "overshoot"
  ValueKind kind;
  std::string_view words;
  Value (*read)(const StepMeter&);
};
std::span<const ResponseFigure> response_figures();
// "response_altitude_overshoot" as its loop and figure.
std::optional<std::pair<std::size_t, std::size_t>> find_response_name(std::string_view name);
std::string response_name(std::size_t loop, std::size_t figure);

}  // namespace fd
