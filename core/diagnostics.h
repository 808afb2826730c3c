#pragma once

#include <string_view>

#include "core/sim_state.h"

namespace fd {

// Writes a whole row: the label and the value formatted with the pattern.
void write_diag_row(DiagTable& table, int row, std::string_view label, double value,
                    std::string_view pattern);

}  // namespace fd
