#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

namespace fd {

// The state's modes and judgements as values. Each has the value `Unset` of a variable nothing
// has set, which reads as the empty text and engages nothing. Their texts (the simulation's own
// words) appear only where the state meets the outside: names in scripts, saved flights,
// traces and the panel's captions.

// An autopilot channel's mode.
enum class Mode : std::uint8_t {
  Unset,
  Auto,     // "A": the channel's law acts
  Manual,   // "M": the operator's hand
  Forced,   // "F": the stall protection holds the altitude channel
  Active,   // "Aktywny": the climb/descent limiter acts
  Waiting,  // "Oczekiwanie": the limiter waits inside the altitude band
};

// Whether the aircraft lies inside the ILS beam.
enum class Beam : std::uint8_t { Unset, Active, NotDetected };

// One of the beam's three checks (along, across, height): inside or not.
enum class BeamCheck : std::uint8_t { Unset, Yes, No };

// The texts of each kind, indexed by value.
template <typename Choice>
struct ChoiceTexts;
template <>
struct ChoiceTexts<Mode> {
  static constexpr std::array<std::string_view, 6> texts{"",  "A",       "M",
                                                         "F", "Aktywny", "Oczekiwanie"};
};
template <>
struct ChoiceTexts<Beam> {
  static constexpr std::array<std::string_view, 3> texts{"", "Wiązka aktywna", "ILS nie wykryto"};
};
template <>
struct ChoiceTexts<BeamCheck> {
  static constexpr std::array<std::string_view, 3> texts{"", "tak", "nie"};
};

template <typename Choice>
constexpr std::span<const std::string_view> choice_texts() {
  return ChoiceTexts<Choice>::texts;
}

template <typename Choice>
constexpr std::string_view text_of(Choice value) {
  return ChoiceTexts<Choice>::texts[static_cast<std::size_t>(value)];
}

// For test failures and logs: the value as its text.
std::ostream& operator<<(std::ostream& out, Mode m);
std::ostream& operator<<(std::ostream& out, Beam b);
std::ostream& operator<<(std::ostream& out, BeamCheck c);

}  // namespace fd
