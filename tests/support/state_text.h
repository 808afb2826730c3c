#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/state_fields.h"
#include "core/state_ranges.h"

namespace fd::testing {

// A state variable as text, numbers with every digit: enough to tell two states apart.
inline std::string field_text(const SimState& s, const StateField& f) {
  if (const auto number = f.number()) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", s.*number);
    return buf;
  }
  return std::string(f.text(s));
}

// Whether a variable holds the same in both states (numbers bitwise-equal as doubles compare).
inline bool same_field(const SimState& a, const SimState& b, const StateField& f) {
  if (const auto number = f.number()) return a.*number == b.*number;
  return f.text(a) == f.text(b);
}

// Gives a variable a value of its own, told apart by `n`: a number (within the variable's range,
// its top end when n would lie above it), a text, or one of the choice's set values.
inline void set_distinct(SimState& s, const StateField& f, int n) {
  if (const auto number = f.number()) {
    const ValueRange range = state_range(f.name);
    s.*number = std::clamp(n + 0.125, range.low, range.high);
  } else if (const auto* choice = std::get_if<ChoiceField>(&f.member)) {
    choice->set(s, static_cast<std::uint8_t>(1 + n % (choice->texts.size() - 1)));
  } else {
    f.set_text(s, "v" + std::to_string(n));
  }
}

}  // namespace fd::testing
