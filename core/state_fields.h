#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/sim_state.h"

namespace fd {

// A mode or judgement of the state as its texts: the value is the index of its text.
struct ChoiceField {
  std::span<const std::string_view> texts;
  std::uint8_t (*get)(const SimState&);
  void (*set)(SimState&, std::uint8_t);

  std::string_view text(const SimState& s) const { return texts[get(s)]; }
  // Sets the value whose text is `text`; false when it is none of them.
  bool set_text(SimState& s, std::string_view text) const;
  // The texts it takes, for a message: "", "A", "M", ...
  std::string choices() const;
};

// A named variable of the state, for scripts, dumps and checks over the whole record.
struct StateField {
  std::string_view name;
  std::variant<double SimState::*, std::string SimState::*, ChoiceField> member;

  // The number's place; null for a text or a choice.
  double SimState::*number() const;
  // A text's or a choice's text (empty for a number).
  std::string_view text(const SimState& s) const;
  // Sets a text, or the choice whose text it is; false for a number or a text it does not take.
  bool set_text(SimState& s, std::string_view text) const;
  // The texts a choice takes, for a message; empty for a number or a free text.
  std::string choices() const;
};

// Every variable in a fixed order (the dump order), private ones last.
std::span<const StateField> state_fields();
const StateField* find_state_field(std::string_view name);

}  // namespace fd
