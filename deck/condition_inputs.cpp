/*
 * Applies a condition line to the flight's conditions and, only when it applies, tells the
 * observers the line with the timers' current time.
 */
#include "deck/condition_inputs.h"

#include "core/condition_lines.h"
#include "deck/inputs.h"

namespace fd {

std::string set_condition(Sim& sim, std::string_view line) {
  std::string why = apply_condition_line(sim.s.conditions, line);
  if (why.empty())
    tell_observers(sim, {.kind = OperatorInput::Kind::conditions, .text = std::string(line)},
                   sim.p.timers.now());
  return why;
}

}  // namespace fd
