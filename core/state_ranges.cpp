#include "core/state_ranges.h"

#include <algorithm>
#include <vector>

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

ValueRange state_range(std::string_view name) {
  for (const Entry& e : kRanges)
    if (e.name == name) return e.range;
  return kWide;
}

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

}  // namespace fd

namespace fd {

namespace {

struct BoundedNumber {
  double SimState::*member;
  ValueRange range;
};

const std::vector<BoundedNumber>& bounded_numbers() {
  static const std::vector<BoundedNumber> numbers = [] {
    std::vector<BoundedNumber> all;
    for (const StateField& f : state_fields())
      if (const auto m = f.number()) all.push_back({m, state_range(f.name)});
    return all;
  }();
  return numbers;
}

}  // namespace

void keep_in_state_ranges(SimState& s) {
  for (const BoundedNumber& n : bounded_numbers())
    s.*n.member = std::clamp(s.*n.member, n.range.low, n.range.high);
}

}  // namespace fd
