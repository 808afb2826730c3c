#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fd {

// The student's own gains for the autopilot's five loops: each replaces the value its law
// writes, at the moment the law writes it. None set, every law flies as designed.
enum class TunedLoop { heading, speed, trim, altitude, vertical_speed };
enum class GainParam { kp, ti, min, max };

// One gain a student may change: its loop and parameter in a script's words, the range within
// which the loop stays finite and flyable, its unit and what it is.
struct GainSlot {
  TunedLoop loop;
  GainParam param;
  std::string_view loop_name;   // "altitude"
  std::string_view param_name;  // "kp"
  double lowest = 0;
  double highest = 0;
  std::string_view unit;
  std::string_view words;  // "altitude hold's proportional gain"
};

inline constexpr std::size_t kGainSlotCount = 14;

// Every gain, loop by loop, in the order the saved flight writes them.
std::span<const GainSlot> gain_slots();
std::optional<std::size_t> find_gain_slot(std::string_view loop, std::string_view param);
std::optional<std::size_t> find_gain_slot(TunedLoop loop, GainParam param);
// The loops' names as a script writes them, "heading, speed, trim, altitude or vertical_speed",
// and one loop's parameters, "kp, ti, min or max".
std::string loop_names_text();
std::string param_names_text(std::string_view loop);
// "gain_altitude_kp": the gain in force, as `print` and traces name it.
std::string gain_value_name(const GainSlot& slot);

struct GainOverrides {
  std::array<std::optional<double>, kGainSlotCount> value{};

  std::optional<double> get(TunedLoop loop, GainParam param) const;
  double get_or(TunedLoop loop, GainParam param, double law_value) const {
    return get(loop, param).value_or(law_value);
  }
  bool any() const;
  bool operator==(const GainOverrides&) const = default;
};

// Why `value` may not be given to the gain `slot` beside the others set (a lower limit above
// the upper one), in plain words; empty when it may.
std::string gain_refusal(const GainOverrides& overrides, std::size_t slot, double value);

}  // namespace fd
