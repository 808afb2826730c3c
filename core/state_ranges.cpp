#include "core/state_ranges.h"

#include <algorithm>
#include <cmath>

#include "core/state_fields.h"
#include "core/text_codec.h"

namespace fd {

namespace {

constexpr ValueRange kWide{-kMaxStateMagnitude, kMaxStateMagnitude};

struct Entry {
  std::string_view name;
  ValueRange range;
};

// Only where the model needs it: outside these ranges some quantity feeds on itself until it is
// no longer finite. Beside the names of core/sim_state.h and their labels (core/state_labels.cpp).
constexpr Entry kRanges[] = {
    // Flaps and gear out of their travel make the drag negative: the speed then grows with its
    // own square.
    {"klapy", {0, 40}},
    {"stan_podwozia", {0, 100}},
    // The heading integral adds the error divided by this each tick: less than one tick gives no
    // integral time at all, and a tiny one an infinite integral.
    {"Ti_regulatora_kursu", {1, kMaxStateMagnitude}},
};

}  // namespace

constexpr ValueRange range_of(std::string_view name) {
  for (const Entry& e : kRanges)
    if (e.name == name) return e.range;
  return kWide;
}

ValueRange state_range(std::string_view name) { return range_of(name); }

bool in_state_range(std::string_view name, double value) {
  const ValueRange r = state_range(name);
  return value >= r.low && value <= r.high;
}

std::string range_text(ValueRange range) {
  // 1e15 and 1e6 as a person writes them, not as "1e+15" and "1e+06".
  const auto shown = [](double v) {
    std::string t = exact_number_text(v);
    const auto e = t.find('e');
    if (e == std::string::npos) return t;
    std::size_t digits = e + 1;
    if (t[digits] == '+') t.erase(digits, 1);
    if (t[digits] == '-') ++digits;
    while (digits + 1 < t.size() && t[digits] == '0') t.erase(digits, 1);
    return t;
  };
  return shown(range.low) + " to " + shown(range.high);
}

std::string state_range_text(std::string_view name) { return range_text(state_range(name)); }

namespace {
constexpr bool wide(std::string_view name) {
  const ValueRange r = range_of(name);
  return r.low == kWide.low && r.high == kWide.high;
}
}  // namespace

void keep_in_state_ranges(SimState& s) {
  // The clock calls this after every main tick and autothrottle step. Nearly every number's
  // range is the wide one, which only a number grown out of bounds leaves: one branch-free pass
  // finds the largest size (a NaN passes by, as clamping leaves it alone), and only when it is
  // too large are they clamped. The few with ranges of their own are clamped every time.
  double largest = 0;
#define FD_SIZE(name) \
  if constexpr (wide(#name)) largest = std::max(largest, std::fabs(s.name));
#define FD_NOT_A_NUMBER(...)
  FD_STATE_VARIABLES(FD_SIZE, FD_NOT_A_NUMBER, FD_NOT_A_NUMBER)
#undef FD_SIZE
  const bool grown = largest > kWide.high;
#define FD_KEEP(name)                                                       \
  if constexpr (constexpr ValueRange range = range_of(#name); !wide(#name)) \
    s.name = std::clamp(s.name, range.low, range.high);                     \
  else if (grown)                                                           \
    s.name = std::clamp(s.name, range.low, range.high);
  FD_STATE_VARIABLES(FD_KEEP, FD_NOT_A_NUMBER, FD_NOT_A_NUMBER)
#undef FD_KEEP
#undef FD_NOT_A_NUMBER
}

void keep_in_wide_range(SimState& s, std::span<double SimState::*const> numbers) {
  for (const auto n : numbers) s.*n = std::clamp(s.*n, kWide.low, kWide.high);
}

}  // namespace fd
