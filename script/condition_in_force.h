#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fd {

// A `when` or `whenever` line in force, as a copy of the flight reads it again: its text, its
// line's number, whether its condition held when last checked, and its last save.
struct ConditionInForce {
  std::string text;
  long long line = 0;
  bool held = false;
  std::optional<std::int64_t> saved_at_ms;
};

}  // namespace fd
