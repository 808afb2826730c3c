/*
 * Holds the table of gains a student may tune, each with its loop, parameter, script names and
 * allowed range, and builds the texts that name and bound them. Slots are found by their script
 * names or by an enum pair. A table indexed by loop and parameter, filled at compile time, lets
 * GainOverrides::get answer a law in one step and give nothing for pairs with no slot.
 * gain_refusal checks a value against its slot's range and, for min or max, against the other end
 * set for the same loop.
 */
#include "core/gain_overrides.h"

#include <array>
#include <charconv>
#include <vector>

#include "core/gain_ranges.h"
#include "core/text_codec.h"

namespace fd {

namespace {

using L = TunedLoop;
using P = GainParam;

// The ranges keep each loop finite and flying: a proportional gain from none to ten times the
// law's own (the trim's is tiny, in degrees per kN), an integral time long enough that the
// increment laws' integral, divided by it each run, still shrinks (above 1), and the output
// limits within the throttle's travel and the angle of attack between the lowest trim and the
// stall.
constexpr GainSlot kSlots[] = {
    {L::heading, P::kp, "heading", "kp", 0, 20, "deg/deg", "heading hold's proportional gain"},
    {L::heading, P::ti, "heading", "ti", 1, 100000, "ticks", "heading hold's integral time"},
    {L::speed, P::kp, "speed", "kp", 0, 40, "%/(km/h)", "autothrottle's proportional gain"},
    {L::speed, P::ti, "speed", "ti", 1, 1000, "steps", "autothrottle's integral time"},
    {L::speed, P::min, "speed", "min", 0, 100, "%", "autothrottle's lowest throttle command"},
    {L::speed, P::max, "speed", "max", 0, 100, "%", "autothrottle's highest throttle command"},
    {L::trim, P::kp, "trim", "kp", 0, 0.001, "deg/kN", "angle-of-attack trim's proportional gain"},
    {L::trim, P::ti, "trim", "ti", 1, 10000, "ticks", "angle-of-attack trim's integral time"},
    {L::trim, P::min, "trim", "min", -2, 13, "deg", "angle-of-attack trim's lowest angle"},
    {L::trim, P::max, "trim", "max", -2, 13, "deg", "angle-of-attack trim's highest angle"},
    {L::altitude, P::kp, "altitude", "kp", 0, 16, "", "altitude hold's proportional gain"},
    {L::altitude, P::ti, "altitude", "ti", 1.5, 1000, "ticks", "altitude hold's integral time"},
    {L::vertical_speed, P::kp, "vertical_speed", "kp", 0, 23, "",
     "vertical-speed hold's proportional gain"},
    {L::vertical_speed, P::ti, "vertical_speed", "ti", 1.5, 1000, "ticks",
     "vertical-speed hold's integral time"},
};
// The header's count sizes GainOverrides::value, so this table must hold exactly that many
// entries.
static_assert(std::size(kSlots) == kGainSlotCount);

// A range's end as a person writes it: 100000, not 1e+05.
std::string plain_number(double v) {
  // Fixed notation never switches to an exponent: 100000 gives "100000" and 0.001 gives "0.001".
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  return std::string(text, end.ptr);
}

// Joins with commas and puts "or" before the last: {a} gives "a", {a, b} gives "a or b", {a, b, c}
// gives "a, b or c"; an empty list gives empty text.
std::string listed(const std::vector<std::string_view>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i)
    text += std::string(i == 0                  ? ""
                        : i + 1 == words.size() ? " or "
                                                : ", ") +
            std::string(words[i]);
  return text;
}

}  // namespace

std::span<const GainSlot> gain_slots() { return kSlots; }

std::optional<std::size_t> find_gain_slot(std::string_view loop, std::string_view param) {
  for (std::size_t i = 0; i < kGainSlotCount; ++i)
    if (kSlots[i].loop_name == loop && kSlots[i].param_name == param) return i;
  return std::nullopt;
}

std::optional<std::size_t> find_gain_slot(TunedLoop loop, GainParam param) {
  for (std::size_t i = 0; i < kGainSlotCount; ++i)
    if (kSlots[i].loop == loop && kSlots[i].param == param) return i;
  return std::nullopt;
}

// Slots of one loop stand together in the table, so comparing with the last name kept is enough to
// drop repeats.
std::string loop_names_text() {
  std::vector<std::string_view> names;
  for (const GainSlot& s : kSlots)
    if (names.empty() || names.back() != s.loop_name) names.push_back(s.loop_name);
  return listed(names);
}

// A loop name not in the table gives empty text.
std::string param_names_text(std::string_view loop) {
  std::vector<std::string_view> names;
  for (const GainSlot& s : kSlots)
    if (s.loop_name == loop) names.push_back(s.param_name);
  return listed(names);
}

std::string gain_value_name(const GainSlot& slot) {
  return "gain_" + std::string(slot.loop_name) + "_" + std::string(slot.param_name);
}

std::string gain_range_text(const GainSlot& slot) {
  return plain_number(slot.lowest) + " to " + plain_number(slot.highest);
}

namespace {
// Both counts rely on vertical_speed and max being the last enumerators.
constexpr std::size_t kLoopCount = static_cast<std::size_t>(TunedLoop::vertical_speed) + 1;
constexpr std::size_t kParamCount = static_cast<std::size_t>(GainParam::max) + 1;
// One past the last slot index marks a pair with no slot, such as heading's min.
constexpr std::size_t kNoSlot = kGainSlotCount;

// Each loop's parameter's slot, looked up once when compiled: the laws ask at every run.
constexpr auto kSlotOf = [] {
  // Pairs that no slot names keep kNoSlot.
  std::array<std::array<std::size_t, kParamCount>, kLoopCount> of{};
  for (auto& loop : of) loop.fill(kNoSlot);
  for (std::size_t i = 0; i < kGainSlotCount; ++i)
    of[static_cast<std::size_t>(kSlots[i].loop)][static_cast<std::size_t>(kSlots[i].param)] = i;
  return of;
}();
}  // namespace

// Speed min finds slot 4; heading min finds no slot and gives nothing, as does a slot the student
// left unset.
std::optional<double> GainOverrides::get(TunedLoop loop, GainParam param) const {
  const std::size_t slot = kSlotOf[static_cast<std::size_t>(loop)][static_cast<std::size_t>(param)];
  return slot == kNoSlot ? std::nullopt : value[slot];
}

// True when at least one slot holds a value, whatever that value is.
bool GainOverrides::any() const {
  for (const auto& v : value)
    if (v) return true;
  return false;
}

std::string gain_refusal(const GainOverrides& overrides, std::size_t slot, double value) {
  const GainSlot& g = kSlots[slot];
  const std::string name = std::string(g.loop_name) + " " + std::string(g.param_name);
  // The negated test also refuses NaN, which compares false with both ends.
  if (!(value >= g.lowest && value <= g.highest))
    return name + " must lie within " + gain_range_text(g) + ", not " + exact_number_text(value);
  // The other end of the same loop's output, where the student set it.
  const GainParam other = g.param == GainParam::min ? GainParam::max : GainParam::min;
  // kp and ti have no partner. For min or max, the other end is the student's value if one is set,
  // or else that end of this slot's own range. For example, trim min 5 with trim max set to 3 is
  // refused "below trim max (3)"; with trim max unset, trim min 13 meets 13 and is refused too.
  if (g.param != GainParam::min && g.param != GainParam::max) return {};
  const auto other_slot = find_gain_slot(g.loop, other);
  const std::optional<double> other_value =
      other_slot ? overrides.value[*other_slot] : std::nullopt;
  const double lower = g.param == GainParam::min ? value : other_value.value_or(g.lowest);
  const double upper = g.param == GainParam::max ? value : other_value.value_or(g.highest);
  // Equal ends are refused, so a loop's output limits never close to a single point.
  if (lower >= upper)
    return name + " must lie " + (g.param == GainParam::min ? "below " : "above ") +
           std::string(g.loop_name) + " " + (g.param == GainParam::min ? "max (" : "min (") +
           exact_number_text(g.param == GainParam::min ? upper : lower) + ")";
  return {};
}

}  // namespace fd
