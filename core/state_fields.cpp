#include "core/state_fields.h"

#include <array>

namespace fd {

namespace {
#define FD_FIELD(name) StateField{#name, &SimState::name},
constexpr std::array kFields{FD_STATE_VARIABLES(FD_FIELD, FD_FIELD)};
#undef FD_FIELD
}  // namespace

std::span<const StateField> state_fields() { return kFields; }

const StateField* find_state_field(std::string_view name) {
  for (const StateField& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace fd
