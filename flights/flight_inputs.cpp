/*
 * Carries out a restart, an opened flight or a rewind. Each one notes the clock's time before
 * acting and, only when it succeeds, tells the observers with that time.
 */
#include "flights/flight_inputs.h"

#include "core/presets.h"
#include "deck/inputs.h"
#include "flights/flight_file.h"
#include "flights/flight_history.h"
#include "flights/restart.h"

namespace fd {

using Kind = OperatorInput::Kind;

void operator_restart(Sim& sim, std::optional<int> preset) {
  // A preset out of range is ignored without telling anyone.
  if (preset && (*preset < 0 || *preset >= kPresetCount)) return;
  // The time is read first because the restart resets the clock.
  const std::int64_t at = sim.p.timers.now();
  restart_flight(sim, preset);
  tell_observers(sim, {.kind = Kind::restart, .preset = preset}, at);
}

std::string operator_open(Sim& sim, const std::string& path) {
  const std::int64_t at = sim.p.timers.now();
  std::string error = open_flight(sim, path);
  if (error.empty()) tell_observers(sim, {.kind = Kind::open, .path = path}, at);
  return error;
}

std::string operator_rewind(Sim& sim, std::int64_t back_ms) {
  if (!sim.history) return "no marks are kept to rewind to";
  const std::int64_t at = sim.p.timers.now();
  const FlightHistory::Mark* mark =
      back_ms <= at ? sim.history->latest_mark_by(at - back_ms) : nullptr;
  // The marks can all be gone once the byte bound drops keyframes, since their marks go with them.
  if (!mark && sim.history->marks().empty())
    return "no mark is kept: the history was cut to its bound in bytes";
  if (!mark) {
    const std::int64_t earliest = sim.history->marks().front().time;
    return "no mark lies " + std::to_string(back_ms) + " ms or more before now (" +
           std::to_string(at) + " ms); the earliest is at " + std::to_string(earliest) + " ms";
  }
  sim.history->rewind_to(*mark);
  tell_observers(sim, {.kind = Kind::rewind, .back_ms = back_ms}, at);
  return {};
}

}  // namespace fd
