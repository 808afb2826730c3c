#pragma once

#include <string_view>

namespace fd {

// A state variable in the user's words, for pictures and tables: what it is, and its unit
// (empty for a mode, a text or a pure number). `wysokosc` is "altitude" in "m".
struct PlainLabel {
  std::string_view label;
  std::string_view unit;
};

// The label of a state variable by its name, or null for a name that is not one.
const PlainLabel* state_label(std::string_view name);

}  // namespace fd
