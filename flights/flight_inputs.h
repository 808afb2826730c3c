#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "deck/sim.h"

namespace fd {

// The instructor's inputs that put another flight in place of the one flying: a restart, a
// saved flight opened, a rewind to a mark. Like the panel's inputs (deck/inputs.h), each tells
// the simulation's observers once it has taken effect, at the instant it came.

// The instructor starts again as at launch, then with `preset` if given.
void operator_restart(Sim& sim, std::optional<int> preset);
// The instructor opens a saved flight; returns the reason it was refused (then nothing changed
// and no observer hears of it), empty on success.
std::string operator_open(Sim& sim, const std::string& path);
// The instructor goes back to the latest mark at least `back_ms` before now; returns the reason
// it cannot (no marks kept, none that far back), empty on success.
std::string operator_rewind(Sim& sim, std::int64_t back_ms);

}  // namespace fd
