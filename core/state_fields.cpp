/*
 * Builds one constant table from the same variable list that defines SimState. Each variable is
 * named with a pointer to its member, or, for a mode, with a pair of functions that read and write
 * it as an index into its texts. Lookups and text access all go through that table, scanning it by
 * name in dump order.
 */
#include "core/state_fields.h"

#include <array>

#include "core/text_codec.h"

namespace fd {

namespace {
#define FD_FIELD(name) StateField{#name, &SimState::name},
// A choice is read as its enum value cast to a byte and used as an index into
// choice_texts<Type>(), so each value must lie below the count of its texts.
#define FD_CHOICE_FIELD(name, Type)                                                           \
  StateField{#name,                                                                           \
             ChoiceField{choice_texts<Type>(),                                                \
                         [](const SimState& s) { return static_cast<std::uint8_t>(s.name); }, \
                         [](SimState& s, std::uint8_t v) { s.name = Type{v}; }}},
constexpr std::array kFields{FD_STATE_VARIABLES(FD_FIELD, FD_FIELD, FD_CHOICE_FIELD)};
#undef FD_FIELD
#undef FD_CHOICE_FIELD
}  // namespace

bool ChoiceField::set_text(SimState& s, std::string_view text) const {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The first equal text wins; an unknown text changes nothing and returns false.
    if (texts[i] != text) continue;
    set(s, static_cast<std::uint8_t>(i));
    return true;
  }
  return false;
}

std::string ChoiceField::choices() const {
  std::string list;
  // Quotes each text and puts a comma before every text but the first.
  for (const std::string_view t : texts) list += (list.empty() ? "" : ", ") + quote_text(t);
  return list;
}

double SimState::*StateField::number() const {
  const auto* n = std::get_if<double SimState::*>(&member);
  return n ? *n : nullptr;
}

std::string_view StateField::text(const SimState& s) const {
  if (const auto* t = std::get_if<std::string SimState::*>(&member)) return s.**t;
  if (const auto* c = std::get_if<ChoiceField>(&member)) return c->text(s);
  return {};
}

bool StateField::set_text(SimState& s, std::string_view text) const {
  if (const auto* t = std::get_if<std::string SimState::*>(&member)) {
    s.** t = std::string(text);
    return true;
  }
  if (const auto* c = std::get_if<ChoiceField>(&member)) return c->set_text(s, text);
  return false;
}

std::string StateField::choices() const {
  const auto* c = std::get_if<ChoiceField>(&member);
  return c ? c->choices() : std::string();
}

std::span<const StateField> state_fields() { return kFields; }

const StateField* find_state_field(std::string_view name) {
  for (const StateField& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace fd
