#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/sim_state.h"

namespace fd {

// What a state variable may be given from outside the model: by `set`, or by a saved flight.
// Every number lies within plus or minus kMaxStateMagnitude, far beyond anything the aircraft
// holds; a few lie within the narrower range the model's physics needs to stay finite. A text
// holds at most kMaxStateTextBytes.
struct ValueRange {
  double low = 0;
  double high = 0;
};

inline constexpr double kMaxStateMagnitude = 1e15;
inline constexpr std::size_t kMaxStateTextBytes = 1024;

// The range of the number variable `name` (the wide one for a name without its own).
ValueRange state_range(std::string_view name);

bool in_state_range(std::string_view name, double value);
// A range for a message: "0 to 40", "-1e15 to 1e15".
std::string range_text(ValueRange range);
// The range of the variable `name`, for a message.
std::string state_range_text(std::string_view name);

// Brings every number of the state back within its range. What a step computes from values
// within their ranges may lie beyond them (a speed of 1e10 m/s makes the next acceleration
// -5.6e25 m/s), and the state never holds more than a saved flight may say, so that every
// flight saved can be opened again; from values within their ranges the model stays finite.
// An ordinary flight never comes near a bound, and is not changed.
void keep_in_state_ranges(SimState& s);
// The same for the numbers given only, each of which must have the wide range.
void keep_in_wide_range(SimState& s, std::span<double SimState::*const> numbers);

}  // namespace fd
