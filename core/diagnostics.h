#pragma once

#include <string_view>

#include "core/sim_state.h"

namespace fd {

// Writes a whole row: the label and the value, shown with the pattern (both string literals).
void write_diag_row(DiagTable& table, int row, std::string_view label, double value,
                    std::string_view pattern);

}  // namespace fd
