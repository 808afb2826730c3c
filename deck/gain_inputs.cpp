#include "deck/gain_inputs.h"

#include "autopilot/heading.h"
#include "core/text_codec.h"
#include "deck/inputs.h"

namespace fd {

namespace {
void give(Sim& sim, std::size_t slot, std::optional<double> value) {
  SimState& s = sim.s;
  s.tuning.value[slot] = value;
  // The heading law wrote its gains once, at start-up: they are written again here, the
  // student's or the law's own, so that the next run flies on them as the other loops do.
  if (gain_slots()[slot].loop == TunedLoop::heading) {
    if (!value) {
      if (gain_slots()[slot].param == GainParam::kp) s.Kp_regulatora_kursu = kHeadingStartKp;
      if (gain_slots()[slot].param == GainParam::ti) s.Ti_regulatora_kursu = kHeadingStartTi_ticks;
    }
    apply_heading_overrides(s);
  }
}
}  // namespace

std::string operator_tune(Sim& sim, std::size_t slot, std::optional<double> value) {
  if (slot >= kGainSlotCount) return "no such gain";
  if (value) {
    std::string why = gain_refusal(sim.s.tuning, slot, *value);
    if (!why.empty()) return why;
  } else if (!sim.s.tuning.value[slot]) {
    return {};
  }
  give(sim, slot, value);
  tell_observers(sim,
                 {.kind = OperatorInput::Kind::tune,
                  .n = static_cast<int>(slot),
                  .text = value ? exact_number_text(*value) : std::string()},
                 sim.p.timers.now());
  return {};
}

void operator_untune_loop(Sim& sim, std::string_view loop) {
  for (std::size_t i = 0; i < kGainSlotCount; ++i)
    if (loop.empty() || gain_slots()[i].loop_name == loop) operator_tune(sim, i, std::nullopt);
}

void carry_out_tune(Sim& sim, const OperatorInput& input) {
  std::optional<double> value;
  double v = 0;
  if (!input.text.empty() && number_from_text(input.text, v) == NumberProblem::None) value = v;
  operator_tune(sim, static_cast<std::size_t>(input.n), value);
}

}  // namespace fd
