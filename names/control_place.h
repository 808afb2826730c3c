#pragma once

#include <optional>

#include "deck/sim.h"
#include "panel/model/control_names.h"
#include "panel/model/label.h"

namespace fd {

// Where control `n` of family `c` sits on the panel, in twips from its top left, as it stands
// now; nothing for a timer, which is not shown.
std::optional<Placement> control_place(Panel& panel, Control c, int n);

}  // namespace fd
