#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "core/sim_state.h"

namespace fd {

// A named variable of the state, for scripts, dumps and checks over the whole record.
struct StateField {
  std::string_view name;
  std::variant<double SimState::*, std::string SimState::*> member;
};

// Every variable in a fixed order (the dump order), private ones last.
std::span<const StateField> state_fields();
const StateField* find_state_field(std::string_view name);

}  // namespace fd
